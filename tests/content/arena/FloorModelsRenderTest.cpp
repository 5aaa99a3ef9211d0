#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "content/arena/ArenaLayout.h"
#include "content/arena/FloorModels.h"
#include "platform/render/Light.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Screenshot.h"
#include "support/TestPaths.h"

namespace arena {
namespace {

class FloorModelsRender : public RenderFixture {};

// A corner of the floor with a gem and a magnet on it, as the match camera sees
// it. Saves floor_models.png beside the tests for people to look at.
TEST_F(FloorModelsRender, GemAndMagnetStandOutInTheirColoursOverTheTiles) {
    const ArenaLayout& layout = ArenaLayout::Game();
    Shader::SetGlobalColor("_BottomColor", glm::vec4(0.04f, 0.24f, 0.42f, 1.0f));
    const MeshPtr tile = FloorModels::Tile();
    const MaterialPtr inner = FloorModels::InterimTileMaterial(false);
    const MaterialPtr edge = FloorModels::InterimTileMaterial(true);
    inner->SetColor("_UpColor", glm::vec4(0.4f, 0.84f, 0.96f, 1.0f));
    edge->SetColor("_UpColor", glm::vec4(0.12f, 0.6f, 0.84f, 1.0f));
    for (int x = -2; x <= 2; ++x) {
        for (int z = -1; z <= 3; ++z) {
            AddRenderer("tile", tile, (x == -2 || z == 3) ? edge : inner, glm::vec3(2.0f * x, 2.0f, 2.0f * z));
        }
    }
    const glm::vec3 gemAt(-1.0f, 3.0f, 0.0f);
    const glm::vec3 magnetAt(1.5f, 3.0f, 0.0f);
    AddRenderer("gem", FloorModels::Gem(), FloorModels::PickupMaterial(layout.gemColor, layout.gemColor, "Gem"), gemAt);
    AddRenderer("magnet", FloorModels::Magnet(layout.magnetColor, layout.magnetTipColor),
                FloorModels::PickupMaterial(glm::vec4(1.0f), layout.magnetColor, "Magnet"), magnetAt);
    GameObject::Create("sun")->AddComponent<Light>(LightType::Directional);
    Camera* camera =
        AddCamera(glm::vec3(0.0f, 7.0f, -6.0f), glm::vec3(0.0f, 2.5f, 1.0f), glm::vec4(0.1f, 0.1f, 0.2f, 1.0f));
    const int width = 360;
    const int height = 640;
    const Bitmap picture = Capture(width, height);
    Screenshot::WritePng(test::PictureFile("floor_models.png"), picture);

    const auto at = [&](const glm::vec3& world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world, static_cast<float>(width), static_cast<float>(height));
        return picture.Pixel(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y));
    };
    const glm::u8vec4 gem = at(gemAt);
    EXPECT_GT(gem.b, gem.r + 60) << "a blue gem";
    // The magnet's bend, just above its middle.
    const glm::u8vec4 magnet = at(magnetAt + glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_GT(magnet.r, magnet.g + 60) << "a red magnet";
    EXPECT_GT(magnet.r, magnet.b + 60);
}

// A tile among flush neighbours leaves out what they hide: from the match camera (low, looking
// along the seams) and from above as the menu's, the floor looks as it does with every tile whole.
TEST_F(FloorModelsRender, FlushTilesLookAsWholeOnesAmongNeighbours) {
    Shader::SetGlobalColor("_BottomColor", glm::vec4(0.2f, 0.1f, 0.5f, 1.0f));
    const MaterialPtr look = FloorModels::InterimTileMaterial(false);
    const MeshPtr whole = FloorModels::Tile(true);
    const MeshPtr flush = FloorModels::Tile(false);
    ASSERT_LT(flush->Indices().size(), whole->Indices().size());
    EXPECT_EQ(flush->BoundsMin(), whole->BoundsMin()) << "the floor's gradient spans the whole slab";
    EXPECT_EQ(flush->BoundsMax(), whole->BoundsMax());
    std::vector<MeshRenderer*> inner;
    for (int x = -3; x <= 3; ++x) {
        for (int z = -3; z <= 3; ++z) {
            MeshRenderer* tile = AddRenderer("tile", whole, look, glm::vec3(2.0f * x, 2.0f, 2.0f * z));
            if (std::abs(x) < 3 && std::abs(z) < 3) {
                inner.push_back(tile);
            }
        }
    }
    GameObject::Create("sun")->AddComponent<Light>(LightType::Directional);
    Camera* camera = AddCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec4(0.1f, 0.1f, 0.2f, 1.0f));
    struct View {
        const char* name;
        glm::vec3 eye;
        glm::vec3 target;
    };
    for (const View& view : {View{"match", {0.6f, 6.0f, -14.0f}, {0.0f, 2.0f, 2.0f}},
                             View{"menu", {-5.0f, 12.0f, -7.0f}, {0.0f, 2.0f, 0.0f}},
                             View{"along a seam", {1.0f, 4.0f, -9.0f}, {1.0f, 2.0f, 4.0f}}}) {
        SCOPED_TRACE(view.name);
        camera->Owner()->SetPosition(view.eye);
        camera->Owner()->SetRotation(LookRotation(view.target - view.eye));
        for (MeshRenderer* tile : inner) {
            tile->SetMesh(whole);
        }
        const Bitmap before = Capture(360, 640);
        for (MeshRenderer* tile : inner) {
            tile->SetMesh(flush);
        }
        const Bitmap after = Capture(360, 640);
        int differing = 0;
        for (int y = 0; y < before.Height(); ++y) {
            for (int x = 0; x < before.Width(); ++x) {
                differing += before.Pixel(x, y) != after.Pixel(x, y) ? 1 : 0;
            }
        }
        // A pixel or two where the camera looks straight down a seam past the upright part.
        EXPECT_LE(differing, 8);
    }
}

// Far off, where the rounding is under a pixel, the plain tile draws what the rounded ones did:
// a floor seen from the match camera's distance at a phone's picture size, once in the near looks
// (flush inside, whole at the rim) and once with the distant look wherever it applies.
TEST_F(FloorModelsRender, DistantTilesLookAsNearOnesFarOff) {
    Shader::SetGlobalColor("_BottomColor", glm::vec4(0.2f, 0.1f, 0.5f, 1.0f));
    const MaterialPtr look = FloorModels::InterimTileMaterial(false);
    const MeshPtr whole = FloorModels::Tile(true);
    const MeshPtr flush = FloorModels::Tile(false);
    const MeshPtr distant = FloorModels::DistantTile();
    ASSERT_LT(distant->Indices().size(), flush->Indices().size());
    EXPECT_EQ(distant->BoundsMin(), whole->BoundsMin()) << "the floor's gradient spans the whole slab";
    EXPECT_EQ(distant->BoundsMax(), whole->BoundsMax());
    std::vector<MeshRenderer*> tiles;
    const int kHalf = 12;
    for (int x = -kHalf; x <= kHalf; ++x) {
        for (int z = -kHalf; z <= kHalf; ++z) {
            const bool rim = std::abs(x) == kHalf || std::abs(z) == kHalf;
            tiles.push_back(AddRenderer("tile", rim ? whole : flush, look, glm::vec3(2.0f * x, 2.0f, 2.0f * z)));
        }
    }
    GameObject::Create("sun")->AddComponent<Light>(LightType::Directional);
    // The match camera's field and slope, as far back as the floor's far half is from it.
    Camera* camera = AddCamera(glm::vec3(0.0f, 22.0f, -72.0f), glm::vec3(0.0f, 2.0f, 0.0f), glm::vec4(0.1f, 0.1f, 0.2f, 1.0f));
    camera->SetFieldOfView(90.0f);
    const int width = 540;
    const int height = 960;
    const Bitmap near = Capture(width, height);
    const long nearTriangles = system->LastFrame().triangles;
    for (MeshRenderer* tile : tiles) {
        tile->SetDistantMesh(distant, FloorModels::TileDetail());
    }
    const Bitmap far = Capture(width, height);
    EXPECT_LT(system->LastFrame().triangles, nearTriangles * 2 / 3) << "most of the floor is far enough";
    int floor = 0;
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::u8vec4 a = near.Pixel(x, y);
            const glm::u8vec4 b = far.Pixel(x, y);
            floor += a != near.Pixel(0, 0) ? 1 : 0;
            int most = 0;
            for (int c = 0; c < 3; ++c) {
                most = std::max(most, std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])));
            }
            differing += most > 24 ? 1 : 0;
        }
    }
    ASSERT_GT(floor, width * height / 20);
    // A pixel here and there along a seam, where a pixel's centre falls on the rounding or not.
    EXPECT_LT(differing, floor / 100) << differing << " of " << floor;
}

}  // namespace
}  // namespace arena
