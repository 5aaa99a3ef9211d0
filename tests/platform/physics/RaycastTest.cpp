#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace arena::test {
namespace {

constexpr uint32_t Bit(int layer) {
    return 1u << layer;
}

// Straight down from above a tile (box top at 2, trigger ball up to 3.1) with a body hovering
// above it at 6 on the bodies' layer.
struct Ray {
    const char* name;
    uint32_t mask;
    float length;
    bool hitTriggers;
    int expect;  // 0 nothing, 1 the body, 2 the tile's trigger, 3 the tile's box
    float distance;
};

class RaycastTest : public PhysicsFixture, public ::testing::WithParamInterface<Ray> {};

TEST_P(RaycastTest, HitsTheNearestVolumeOnTheMaskedLayersWithinTheLength) {
    const Ray r = GetParam();
    Tile tile = MakeTile(0.0f, 0.0f);
    Body body = MakeBody({0.0f, 6.0f, 0.0f}, 0.5f);
    RaycastHit hit;
    const bool found = world->Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, r.length, r.mask,
                                      &hit, r.hitTriggers);
    const Collider* expected[] = {nullptr, body.sphere, tile.trigger, tile.box};
    EXPECT_EQ(found, r.expect != 0);
    EXPECT_EQ(found ? hit.collider : nullptr, expected[r.expect]);
    if (found) {
        EXPECT_NEAR(hit.distance, r.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 10.0f - r.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(Ray{"AllLayers", PhysicsWorld::kAllLayers, 20.0f, true, 1, 3.5f},
                      Ray{"TilesOnly", Bit(PhysicsWorld::kLayerTiles), 20.0f, true, 2, 6.9f},
                      Ray{"TilesSolidOnly", Bit(PhysicsWorld::kLayerTiles), 20.0f, false, 3, 8.0f},
                      Ray{"BodiesOnly", Bit(PhysicsWorld::kLayerBodies), 20.0f, true, 1, 3.5f},
                      Ray{"TooShortForTheTile", Bit(PhysicsWorld::kLayerTiles), 6.8f, true, 0,
                          0.0f},
                      Ray{"JustLongEnough", Bit(PhysicsWorld::kLayerTiles), 7.0f, true, 2, 6.9f},
                      Ray{"OtherLayer", Bit(3), 20.0f, true, 0, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, RaysSeeVolumesWhereGameCodeMovedThem) {
    Tile tile = MakeTile(0.0f, 0.0f, false);
    tile.object->SetPosition({4.0f, kTop, 0.0f});
    RaycastHit hit;
    EXPECT_FALSE(world->Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f,
                                PhysicsWorld::kAllLayers, &hit));
    ASSERT_TRUE(world->Raycast({4.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f,
                               PhysicsWorld::kAllLayers, &hit));
    EXPECT_EQ(hit.collider, tile.box);
    EXPECT_FALSE(world->Raycast({4.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 20.0f,
                                PhysicsWorld::kAllLayers, &hit));
}

// Where a ray down at x finds the box's top (y), or -1 for nothing.
float TopAt(PhysicsWorld& world, float x) {
    RaycastHit hit;
    if (!world.Raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, PhysicsWorld::kAllLayers, &hit)) {
        return -1.0f;
    }
    return hit.point.y;
}

TEST_F(PhysicsFixture, StaticVolumesFollowMovesOfTheirParentsAndNewParents) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* other = GameObject::Create("other");
    other->SetPosition({20.0f, 0.0f, 0.0f});
    Tile tile = MakeTile(0.0f, 0.0f, false);
    tile.object->SetParent(holder);
    EXPECT_FLOAT_EQ(TopAt(*world, 0.0f), kTop);

    holder->SetPosition({4.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(TopAt(*world, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(TopAt(*world, 4.0f), kTop + 1.0f) << "the parent carried it";

    // Moved away and back between two looks: nothing changed.
    holder->SetPosition({8.0f, 1.0f, 0.0f});
    holder->SetPosition({4.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(TopAt(*world, 4.0f), kTop + 1.0f);

    tile.object->SetParent(other);
    EXPECT_FLOAT_EQ(TopAt(*world, 4.0f), -1.0f);
    EXPECT_FLOAT_EQ(TopAt(*world, 20.0f), kTop) << "under its new parent, same local place";

    // The old parent goes; the new one still carries the tile, and a scaled parent stretches it.
    GameObject::Destroy(holder);
    Steps(1);
    other->SetLocalScale({2.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(TopAt(*world, 21.5f), kTop);
    other->SetLayer(PhysicsWorld::kLayerTiles);
    tile.object->SetLayer(3);
    RaycastHit hit;
    EXPECT_FALSE(world->Raycast({20.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f,
                                1u << PhysicsWorld::kLayerTiles, &hit))
        << "the tile's own layer counts";
}

}  // namespace
}  // namespace arena::test
