/*
 * Builds closed shapes and flat grids vertex by vertex into a new Mesh. A builder lays out rows of
 * vertices with AddVertex, which keeps the attribute arrays equally long, then joins them by index
 * through AddTriangle or AddQuad, and ends in Finish. Normals must therefore be stored before the
 * triangles that use them, because AddTriangle reads them to choose the winding. Closed outlines
 * repeat their first column at the end, so texture coordinates run on to 1 instead of jumping back
 * to 0.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace arena {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends one white vertex and returns its index. Pushing to all four arrays together keeps them
// the same length, so one index is valid in each of them.
uint32_t AddVertex(Mesh& mesh, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    mesh.Positions().push_back(position);
    mesh.Normals().push_back(normal);
    mesh.Colors().push_back(glm::vec4(1.0f));
    mesh.Uvs().push_back(uv);
    return static_cast<uint32_t>(mesh.Positions().size() - 1);
}

// Adds a triangle turned so that it faces where its vertex normals point, and
// skips slivers: the builders below need not track winding by hand.
void AddTriangle(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    // These references stay valid below, since only the index array grows.
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    // The cross product's length is twice the triangle's area, so its square falls below 1e-14
    // when that double area is under 1e-7. The limit is absolute: right-angled legs of 0.001 give
    // 1e-12 and are kept, legs of 0.0001 give 1e-16 and are skipped.
    const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, face) < 1e-14f) {
        return;
    }
    // The sum of the three normals stands for the outward side. A negative dot product means a, b,
    // c runs clockwise seen from there, and swapping b and c turns it round.
    const bool inward = glm::dot(face, n[a] + n[b] + n[c]) < 0.0f;
    mesh.Indices().push_back(a);
    mesh.Indices().push_back(inward ? c : b);
    mesh.Indices().push_back(inward ? b : c);
}

// Corners go around the outline, and the diagonal a-c splits them. When one side has shrunk to a
// point, one half is a sliver and is skipped, leaving a single triangle.
void AddQuad(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

// Each builder must end here: the editing accessors leave the mesh marked as unchecked and its
// bounds stale until Changed() runs.
MeshPtr Finish(MeshPtr mesh) {
    mesh->Changed();
    return mesh;
}

// Grid positions along one axis of a rounded box: dense in the rounded bands, one step across the flat middle.
std::vector<float> AxisStops(float half, float radius, int segments) {
    // Returns 2 * (segments + 1) ascending stops. Half 1, radius 0.25 and 2 segments give -1,
    // -0.927, -0.75, 0.75, 0.927, 1. A radius equal to half makes the two middle stops meet at 0,
    // and the empty strip between them is dropped later as slivers.
    std::vector<float> stops;
    const float inner = half - radius;
    if (segments <= 0 || radius <= 0.0f) {
        return {-half, half};
    }
    // Cosine falls from 1 to 0, so this band runs from -half up to -inner.
    for (int k = 0; k <= segments; ++k) {
        const float angle = static_cast<float>(k) / static_cast<float>(segments) * kPi * 0.5f;
        stops.push_back(-inner - radius * std::cos(angle));
    }
    // Sine rises from 0 to 1, so this band runs from inner up to half.
    for (int k = 0; k <= segments; ++k) {
        const float angle = static_cast<float>(k) / static_cast<float>(segments) * kPi * 0.5f;
        stops.push_back(inner + radius * std::sin(angle));
    }
    return stops;
}

// Lays a grid over one side of the sharp box, then pulls each point onto the rounded surface.
// Neighbouring sides compute the same position and normal along a shared edge, so a rounded box
// shades smoothly there although no vertices are shared. The radius must not exceed the smallest
// half, or the clamp range below would be inverted.
void AddBoxFace(Mesh& mesh, const glm::vec3& half, float radius, int segments, int axis, float sign) {
    const int uAxis = (axis + 1) % 3;
    const int vAxis = (axis + 2) % 3;
    const std::vector<float> us = AxisStops(half[uAxis], radius, segments);
    const std::vector<float> vs = AxisStops(half[vAxis], radius, segments);
    const glm::vec3 inner = half - glm::vec3(radius);
    glm::vec3 faceNormal(0.0f);
    faceNormal[axis] = sign;
    // Earlier sides are already in the mesh, so this side's indices start after them.
    const auto base = static_cast<uint32_t>(mesh.Positions().size());
    for (size_t j = 0; j < vs.size(); ++j) {
        for (size_t i = 0; i < us.size(); ++i) {
            glm::vec3 v(0.0f);
            v[axis] = sign * half[axis];
            v[uAxis] = us[i];
            v[vAxis] = vs[j];
            // The nearest point of the inner box, which is the full box shrunk by radius; the
            // rounded surface lies exactly radius away from it. With half 1 and radius 0.25, the
            // corner (1, 1, 1) has core (0.75, 0.75, 0.75) and ends up at about 0.894 on each
            // axis.
            const glm::vec3 core = glm::clamp(v, -inner, inner);
            const glm::vec3 out = v - core;
            // With radius 0 the core is the point itself and has no direction to normalize, so the
            // side's own normal is used.
            const glm::vec3 normal = glm::dot(out, out) > 1e-12f ? glm::normalize(out) : faceNormal;
            const glm::vec3 position = radius > 0.0f ? core + normal * radius : v;
            const glm::vec2 uv((us[i] + half[uAxis]) / (2.0f * half[uAxis]),
                               (vs[j] + half[vAxis]) / (2.0f * half[vAxis]));
            AddVertex(mesh, position, radius > 0.0f ? normal : faceNormal, uv);
        }
    }
    const auto row = static_cast<uint32_t>(us.size());
    for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
        for (uint32_t i = 0; i + 1 < row; ++i) {
            const uint32_t a = base + j * row + i;
            AddQuad(mesh, a, a + 1, a + row + 1, a + row);
        }
    }
}

// Expects a radius already limited to the smallest half side.
MeshPtr BoxShape(const glm::vec3& size, float radius, int segments) {
    auto mesh = std::make_shared<Mesh>();
    // A negative size gives the same box as its positive one, and the small floor keeps the
    // texture coordinate division away from zero when a side is 0.
    const glm::vec3 half = glm::max(glm::abs(size) * 0.5f, glm::vec3(1e-4f));
    for (int axis = 0; axis < 3; ++axis) {
        AddBoxFace(*mesh, half, radius, segments, axis, 1.0f);
        AddBoxFace(*mesh, half, radius, segments, axis, -1.0f);
    }
    return Finish(mesh);
}

// Returns the vertex halfway along edge a-b, pushed out to the unit sphere, and makes it on first
// request. It relies on both ends still having unit length.
uint32_t Midpoint(Mesh& mesh, std::map<std::pair<uint32_t, uint32_t>, uint32_t>& cache, uint32_t a, uint32_t b) {
    // Triangles sharing an edge may name its ends in either order; sorting them gives one key,
    // hence one shared vertex and no crack.
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    const glm::vec3 n = glm::normalize(mesh.Positions()[a] + mesh.Positions()[b]);
    const uint32_t index = AddVertex(mesh, n, n, glm::vec2(0.0f));
    cache[key] = index;
    return index;
}

// Adds a flat disc at height y as a fan around a centre vertex. It has its own vertices with
// capNormal, so the rim stays a hard edge against the side, and that normal also decides which way
// the disc faces.
void AddRing(Mesh& mesh, int segments, float radius, float y, const glm::vec3& capNormal) {
    const uint32_t centre = AddVertex(mesh, glm::vec3(0.0f, y, 0.0f), capNormal, glm::vec2(0.5f));
    for (int s = 0; s <= segments; ++s) {
        const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
        const glm::vec2 dir(std::cos(angle), std::sin(angle));
        AddVertex(mesh, glm::vec3(dir.x * radius, y, dir.y * radius), capNormal, dir * 0.5f + 0.5f);
    }
    for (int s = 0; s < segments; ++s) {
        AddTriangle(mesh, centre, centre + 1 + static_cast<uint32_t>(s), centre + 2 + static_cast<uint32_t>(s));
    }
}

}  // namespace

MeshPtr MeshBuilder::Box(const glm::vec3& size) { return BoxShape(size, 0.0f, 0); }

MeshPtr MeshBuilder::RoundedBox(const glm::vec3& size, float radius, int segments) {
    // Half the smallest side is the most the radius can take; a size of (4, 2, 6) allows at most
    // 1.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const float limit = std::min(half.x, std::min(half.y, half.z));
    return BoxShape(size, std::clamp(radius, 0.0f, limit), std::max(segments, 1));
}

MeshPtr MeshBuilder::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto mesh = std::make_shared<Mesh>();
    // Rows run from the top pole to the bottom one. A pole's row holds segments + 1 points in one
    // place that differ in texture coordinate, so the quads touching it lose one triangle: a unit
    // sphere of 24 by 16 has 425 vertices and 2 * 24 * 15 = 720 triangles.
    for (int r = 0; r <= rings; ++r) {
        const float phi = static_cast<float>(r) / static_cast<float>(rings) * kPi;
        for (int s = 0; s <= segments; ++s) {
            const float theta = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            AddVertex(*mesh, n * radius, n,
                      glm::vec2(static_cast<float>(s) / static_cast<float>(segments),
                                1.0f - static_cast<float>(r) / static_cast<float>(rings)));
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * row + s;
            AddQuad(*mesh, a, a + 1, a + row + 1, a + row);
        }
    }
    return Finish(mesh);
}

// Works on the unit sphere until the subdivision is done and only then applies the radius.
// Triangles are added last, so the sliver test sees final sizes and the coarser levels leave no
// triangles behind. Texture coordinates stay 0.
MeshPtr MeshBuilder::Icosphere(float radius, int subdivisions) {
    auto mesh = std::make_shared<Mesh>();
    // The golden ratio: with it the twelve corners below form a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const glm::vec3 corners[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (const glm::vec3& c : corners) {
        const glm::vec3 n = glm::normalize(c);
        AddVertex(*mesh, n, n, glm::vec2(0.0f));
    }
    std::vector<uint32_t> faces = {0, 11, 5, 0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                   4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3, 9,  4, 3,  4,  2, 3, 2, 6, 3,
                                   6, 8, 3, 8,  9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8,  6, 7, 9, 8, 1};
    // Each level multiplies the triangles by four: 20, 80, 320, up to 81920 at the cap of 6.
    for (int level = 0; level < std::clamp(subdivisions, 0, 6); ++level) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> cache;
        std::vector<uint32_t> finer;
        for (size_t f = 0; f + 2 < faces.size(); f += 3) {
            const uint32_t a = faces[f], b = faces[f + 1], c = faces[f + 2];
            const uint32_t ab = Midpoint(*mesh, cache, a, b);
            const uint32_t bc = Midpoint(*mesh, cache, b, c);
            const uint32_t ca = Midpoint(*mesh, cache, c, a);
            // Three corner triangles and the middle one replace the old triangle.
            finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces = std::move(finer);
    }
    for (glm::vec3& p : mesh->Positions()) {
        p *= radius;
    }
    for (size_t f = 0; f + 2 < faces.size(); f += 3) {
        AddTriangle(*mesh, faces[f], faces[f + 1], faces[f + 2]);
    }
    return Finish(mesh);
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>();
    const float half = height * 0.5f;
    // Each column adds its bottom vertex at index 2s and its top one at 2s + 1, which is the
    // numbering the quads below count on.
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float angle = u * 2.0f * kPi;
        const glm::vec3 n(std::cos(angle), 0.0f, std::sin(angle));
        AddVertex(*mesh, n * radius + glm::vec3(0.0f, -half, 0.0f), n, glm::vec2(u, 0.0f));
        AddVertex(*mesh, n * radius + glm::vec3(0.0f, half, 0.0f), n, glm::vec2(u, 1.0f));
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        AddQuad(*mesh, 2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
    }
    AddRing(*mesh, segments, radius, half, glm::vec3(0.0f, 1.0f, 0.0f));
    AddRing(*mesh, segments, radius, -half, glm::vec3(0.0f, -1.0f, 0.0f));
    return Finish(mesh);
}

// Each side facet has its own three vertices, because the tip needs a different normal for each
// facet. Neighbouring facets still use equal normals along their common edge at the base.
MeshPtr MeshBuilder::Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    auto mesh = std::make_shared<Mesh>();
    const float half = height * 0.5f;
    for (int s = 0; s < segments; ++s) {
        const float a0 = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
        const float a1 = static_cast<float>(s + 1) / static_cast<float>(segments) * 2.0f * kPi;
        const float mid = (a0 + a1) * 0.5f;
        // The slant runs inwards by radius while rising by height, so (height, radius) is
        // perpendicular to it. Radius 3 and height 4 give 0.8 outwards and 0.6 up.
        auto slope = [&](float angle) {
            return glm::normalize(glm::vec3(std::cos(angle) * height, radius, std::sin(angle) * height));
        };
        const uint32_t b0 = AddVertex(*mesh, glm::vec3(std::cos(a0) * radius, -half, std::sin(a0) * radius),
                                      slope(a0), glm::vec2(0.0f));
        const uint32_t b1 = AddVertex(*mesh, glm::vec3(std::cos(a1) * radius, -half, std::sin(a1) * radius),
                                      slope(a1), glm::vec2(1.0f, 0.0f));
        const uint32_t tip = AddVertex(*mesh, glm::vec3(0.0f, half, 0.0f), slope(mid), glm::vec2(0.5f, 1.0f));
        AddTriangle(*mesh, b0, b1, tip);
    }
    AddRing(*mesh, segments, radius, -half, glm::vec3(0.0f, -1.0f, 0.0f));
    return Finish(mesh);
}

MeshPtr MeshBuilder::Torus(float radius, float tube, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    auto mesh = std::make_shared<Mesh>();
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 dir(std::cos(u * 2.0f * kPi), 0.0f, std::sin(u * 2.0f * kPi));
        for (int k = 0; k <= sides; ++k) {
            const float v = static_cast<float>(k) / static_cast<float>(sides);
            const float angle = v * 2.0f * kPi;
            // Angle 0 points away from the y axis and a quarter turn points up. With radius 2 and
            // tube 0.5 the ring reaches from 1.5 to 2.5 off the axis.
            const glm::vec3 n = dir * std::cos(angle) + glm::vec3(0.0f, std::sin(angle), 0.0f);
            AddVertex(*mesh, dir * radius + n * tube, n, glm::vec2(u, v));
        }
    }
    // Both directions repeat their first vertex, so a row is sides + 1 long; the defaults make 33
    // * 13 = 429 vertices.
    const auto row = static_cast<uint32_t>(sides + 1);
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
            const uint32_t a = s * row + k;
            AddQuad(*mesh, a, a + 1, a + row + 1, a + row);
        }
    }
    return Finish(mesh);
}

MeshPtr MeshBuilder::Plane(const glm::vec2& size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    auto mesh = std::make_shared<Mesh>();
    const auto cells = static_cast<uint32_t>(subdivisions);
    for (uint32_t j = 0; j <= cells; ++j) {
        for (uint32_t i = 0; i <= cells; ++i) {
            const glm::vec2 uv(static_cast<float>(i) / static_cast<float>(cells),
                               static_cast<float>(j) / static_cast<float>(cells));
            AddVertex(*mesh, glm::vec3((uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y),
                      glm::vec3(0.0f, 1.0f, 0.0f), uv);
        }
    }
    for (uint32_t j = 0; j < cells; ++j) {
        for (uint32_t i = 0; i < cells; ++i) {
            const uint32_t a = j * (cells + 1) + i;
            // With 2 cells a side the first quad is 0, 1, 4, 3. That order faces down, and
            // AddTriangle turns it up by the normals.
            AddQuad(*mesh, a, a + 1, a + cells + 2, a + cells + 1);
        }
    }
    return Finish(mesh);
}

}  // namespace arena
