#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"

namespace arena {
namespace {

// One triangle from (0,0,0) to (1,1,0); bad adds a triangle naming a vertex it does not have.
Mesh Part(bool bad = false) {
    Mesh part;
    part.Positions() = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
    part.Indices() = {0, 1, 2};
    if (bad) {
        part.Indices().insert(part.Indices().end(), {0, 2, 7});
    }
    part.Changed();
    return part;
}

// A model put together part by part ends as whole as one checked at the end: bounds over every
// part, a part's broken triangle dropped, and edits made between appends taken into account.
TEST(Mesh, AppendingPartByPartLeavesTheWholeMeshChecked) {
    Mesh model;
    model.Append(Part(), glm::translate(glm::mat4(1.0f), glm::vec3(-3.0f, 0.0f, 0.0f)));
    model.Append(Part(), glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)));
    Mesh broken = Part();
    broken.Indices().insert(broken.Indices().end(), {0, 2, 9});  // edited after its Changed()
    model.Append(broken);
    EXPECT_EQ(model.VertexCount(), 9);
    EXPECT_EQ(model.TriangleCount(), 3) << "the triangle past the part's vertices is dropped";
    EXPECT_EQ(model.BoundsMin(), glm::vec3(-3.0f, 0.0f, 0.0f));
    EXPECT_EQ(model.BoundsMax(), glm::vec3(2.0f, 2.0f, 0.0f));
    const uint32_t version = model.Version();

    model.Positions()[0] = glm::vec3(0.0f, -5.0f, 0.0f);  // an edit the mesh has not been told of
    model.Append(Part(), glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 4.0f)));
    EXPECT_EQ(model.BoundsMin(), glm::vec3(-2.0f, -5.0f, 0.0f));
    EXPECT_EQ(model.BoundsMax(), glm::vec3(2.0f, 2.0f, 4.0f));
    EXPECT_GT(model.Version(), version);
    EXPECT_EQ(model.Normals().size(), model.Positions().size());
}

}  // namespace
}  // namespace arena
