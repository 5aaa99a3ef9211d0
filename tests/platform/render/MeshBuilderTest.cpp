/*
 * Checks mesh geometry by arithmetic alone, without drawing: which way triangles face, how large
 * shapes are, and what merging, repairing and flat shading do to the vertex data. Facing is worked
 * out from the winding of the indices, through the cross product of two triangle edges.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/MeshBuilder.h"

namespace arena {
namespace {

// One row of the table below; the mesh is built only when the loop calls make.
struct Shape {
    std::string name;
    std::function<MeshPtr()> make;
    glm::vec3 size;  // expected bounds extent
    bool convex;     // every face points away from the centre
};

// Every builder's triangles face outwards (the renderer culls back faces), agree
// with their vertex normals, and fill the promised bounds.
TEST(MeshBuilder, ShapesFaceOutwardsAndFillTheirBounds) {
    // The torus spans 2 * (1 + 0.25) = 2.5 across and 2 * 0.25 = 0.5 in height. It is not convex
    // because the faces round its hole look towards the centre. The plane is marked so too: it
    // passes through the origin, where the outward test gives zero.
    const std::vector<Shape> shapes = {
        {"box", [] { return MeshBuilder::Box(glm::vec3(2.0f, 1.0f, 3.0f)); }, {2.0f, 1.0f, 3.0f}, true},
        {"rounded box", [] { return MeshBuilder::RoundedBox(glm::vec3(2.0f, 1.0f, 2.0f), 0.2f, 3); }, {2.0f, 1.0f, 2.0f}, true},
        {"sphere", [] { return MeshBuilder::Sphere(0.5f, 16, 12); }, {1.0f, 1.0f, 1.0f}, true},
        {"icosphere", [] { return MeshBuilder::Icosphere(1.0f, 2); }, {2.0f, 2.0f, 2.0f}, true},
        {"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 12); }, {1.0f, 2.0f, 1.0f}, true},
        {"cone", [] { return MeshBuilder::Cone(1.0f, 2.0f, 16); }, {2.0f, 2.0f, 2.0f}, true},
        {"torus", [] { return MeshBuilder::Torus(1.0f, 0.25f, 24, 8); }, {2.5f, 0.5f, 2.5f}, false},
        {"plane", [] { return MeshBuilder::Plane(glm::vec2(4.0f, 2.0f), 3); }, {4.0f, 0.0f, 2.0f}, false},
    };
    for (const Shape& shape : shapes) {
        const MeshPtr mesh = shape.make();
        ASSERT_GT(mesh->TriangleCount(), 0) << shape.name;
        const glm::vec3 extent = mesh->BoundsMax() - mesh->BoundsMin();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(extent[axis], shape.size[axis], 0.02f) << shape.name << " axis " << axis;
        }
        EXPECT_NEAR(glm::length(mesh->BoundsCenter()), 0.0f, 1e-4f) << shape.name;
        const auto& p = mesh->Positions();
        const auto& n = mesh->Normals();
        const auto& idx = mesh->Indices();
        int wrong = 0;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
            const glm::vec3 centroid = (p[idx[t]] + p[idx[t + 1]] + p[idx[t + 2]]) / 3.0f;
            const glm::vec3 normals = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
            // A triangle without area has a zero cross product, so it counts as wrong as well.
            wrong += glm::dot(face, normals) <= 0.0f ? 1 : 0;
            // The centroid serves as the outward direction, which works only because the shape is
            // centred on the origin, as checked above.
            wrong += shape.convex && glm::dot(face, centroid) <= 0.0f ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << shape.name;
    }
}

TEST(MeshBuilder, AppendMovesGeometryAndMirroringKeepsFacesOutside) {
    Mesh merged;
    const MeshPtr box = MeshBuilder::Box(glm::vec3(1.0f));
    merged.Append(*box, glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 0.0f, 0.0f)), glm::vec4(1, 0, 0, 1));
    // Scaling x by -1 turns the winding round, so Append has to reverse it for the faces to stay
    // outside.
    merged.Append(*box, glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(merged.TriangleCount(), 24);
    // The first box is moved by 3 and reaches half its size further: 3 + 0.5.
    EXPECT_FLOAT_EQ(merged.BoundsMax().x, 3.5f);
    EXPECT_EQ(merged.Colors()[0], glm::vec4(1, 0, 0, 1));
    const auto& p = merged.Positions();
    const auto& idx = merged.Indices();
    // The first box takes 12 * 3 = 36 indices, so this starts at the mirrored one. Only that box
    // is centred on the origin, as the test needs.
    for (size_t t = 36; t + 2 < idx.size(); t += 3) {
        const glm::vec3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
        EXPECT_GT(glm::dot(face, p[idx[t]] + p[idx[t + 1]] + p[idx[t + 2]]), 0.0f);
    }
}

TEST(MeshBuilder, ChangedDropsTrianglesWithBadIndicesOnce) {
    Mesh mesh;
    mesh.Positions() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // One good triangle, one that names vertex 7 of only three, and a lone index that makes no
    // triangle. Changed keeps the first, fills in normals and white colours, and logs once for
    // both faults.
    mesh.Indices() = {0, 1, 2, 0, 1, 7, 2};
    const int lines = Log::LineCount();
    mesh.Changed();
    EXPECT_EQ(mesh.Indices(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.Normals().size(), 3u);
    EXPECT_EQ(mesh.Colors()[2], glm::vec4(1.0f));
    EXPECT_EQ(Log::LineCount(), lines + 1);
}

TEST(MeshBuilder, FlatShadingGivesEveryTriangleItsFaceNormal) {
    MeshPtr gem = MeshBuilder::Icosphere(1.0f, 0);
    gem->MakeFlat();
    // Twenty faces with three vertices of their own each, since a shared vertex could not hold
    // several face normals. Vertices v to v + 2 therefore form one triangle, which the loop relies
    // on.
    EXPECT_EQ(gem->VertexCount(), 60);
    const auto& p = gem->Positions();
    for (int v = 0; v < gem->VertexCount(); v += 3) {
        const glm::vec3 face = glm::normalize(glm::cross(p[v + 1] - p[v], p[v + 2] - p[v]));
        EXPECT_NEAR(glm::dot(face, gem->Normals()[v]), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace arena
