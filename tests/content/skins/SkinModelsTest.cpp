#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/skins/SkinLooks.h"
#include "content/skins/SkinModels.h"

namespace arena {
namespace {

std::string Describe(const Mesh& mesh) {
    const glm::vec3 a = mesh.BoundsMin();
    const glm::vec3 b = mesh.BoundsMax();
    char text[160];
    std::snprintf(text, sizeof(text), "x %.2f..%.2f  y %.2f..%.2f  z %.2f..%.2f", a.x, b.x, a.y, b.y, a.z, b.z);
    return text;
}

// Every skin takes the same room on the floor: the same width across, standing on the body's
// bottom, centred on the body, so no skin looks bigger (or is easier to see) than another.
// Heights differ by design (ears, hats), within a band.
TEST(SkinModels, EverySkinHasTheSameFootprintInTheArenaAndInTheMenu) {
    const std::vector<SkinLook> looks = SkinLook::Load();
    for (SkinModels::Detail detail : {SkinModels::Detail::Arena, SkinModels::Detail::Menu}) {
        for (int skin = 0; skin < SkinLook::kCount; ++skin) {
            const MeshPtr mesh = SkinModels::Model(skin, looks[static_cast<size_t>(skin)], detail);
            const glm::vec3 size = mesh->BoundsMax() - mesh->BoundsMin();
            const glm::vec3 centre = mesh->BoundsCenter();
            const std::string what = looks[static_cast<size_t>(skin)].name +
                                     (detail == SkinModels::Detail::Arena ? " (arena) " : " (menu) ") +
                                     Describe(*mesh);
            EXPECT_GT(std::max(size.x, size.z), 0.88f * SkinModels::kFootprint) << what;
            EXPECT_LT(std::max(size.x, size.z), SkinModels::kFootprint * SkinModels::kExtraReach + 0.02f) << what;
            EXPECT_GT(std::min(size.x, size.z), 0.7f * SkinModels::kFootprint) << what << ": a sliver from one side";
            EXPECT_NEAR(mesh->BoundsMin().y, SkinModels::kBottom, 0.02f) << what;
            EXPECT_NEAR(centre.x, 0.0f, 0.04f) << what;
            EXPECT_NEAR(centre.z, 0.0f, 0.12f) << what;  // tails and tassels hang out at the back
            EXPECT_GT(size.y, 0.8f) << what;
            EXPECT_LT(size.y, 1.65f) << what;
        }
    }
}

// The menu model is the arena model drawn rounder: same parts, same place.
TEST(SkinModels, MenuAndArenaModelsOfASkinMatch) {
    const std::vector<SkinLook> looks = SkinLook::Load();
    for (int skin = 0; skin < SkinLook::kCount; ++skin) {
        const SkinLook& look = looks[static_cast<size_t>(skin)];
        const MeshPtr arena = SkinModels::Model(skin, look, SkinModels::Detail::Arena);
        const MeshPtr menu = SkinModels::Model(skin, look, SkinModels::Detail::Menu);
        EXPECT_LT(glm::length(arena->BoundsMin() - menu->BoundsMin()), 0.05f) << look.name;
        EXPECT_LT(glm::length(arena->BoundsMax() - menu->BoundsMax()), 0.05f) << look.name;
        EXPECT_LE(arena->TriangleCount(), menu->TriangleCount()) << look.name << ": the arena model is the lighter one";
    }
}

}  // namespace
}  // namespace arena
