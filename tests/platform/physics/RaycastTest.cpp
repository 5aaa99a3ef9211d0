#include <vector>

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
                      Ray{"TilesOnly", Bit(kTilesLayer), 20.0f, true, 2, 6.9f},
                      Ray{"TilesSolidOnly", Bit(kTilesLayer), 20.0f, false, 3, 8.0f},
                      Ray{"BodiesOnly", Bit(kBodiesLayer), 20.0f, true, 1, 3.5f},
                      Ray{"TooShortForTheTile", Bit(kTilesLayer), 6.8f, true, 0,
                          0.0f},
                      Ray{"JustLongEnough", Bit(kTilesLayer), 7.0f, true, 2, 6.9f},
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

// A body's bounds in Bullet may stay behind while nothing there meets it; rays must still find
// the body where the simulation moved it, and miss it where it was.
TEST_F(PhysicsFixture, RaysSeeBodiesWhereTheSimulationMovedThem) {
    Body body = MakeBody({0.0f, 6.0f, 0.0f}, 0.5f);
    body.push->velocity = {10.0f, 0.0f, 0.0f};
    Steps(30);
    const float x = body.object->Position().x;
    ASSERT_GT(x, 9.0f);
    RaycastHit hit;
    EXPECT_FALSE(world->Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f,
                                1u << kBodiesLayer, &hit));
    ASSERT_TRUE(world->Raycast({x, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, 1u << kBodiesLayer,
                               &hit));
    EXPECT_EQ(hit.collider, body.sphere);
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-4f);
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
    other->SetLayer(kTilesLayer);
    tile.object->SetLayer(3);
    RaycastHit hit;
    EXPECT_FALSE(world->Raycast({20.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f,
                                1u << kTilesLayer, &hit))
        << "the tile's own layer counts";
}

// A tile that only rises or sinks takes a short way into the floor; it must not take it after its
// parent was rescaled while the tile's slab was off (then the tile's own frame is out of date).
TEST_F(PhysicsFixture, ASlabOffWhileItsParentChangedRisesWithTheParentsNewFrame) {
    GameObject* holder = GameObject::Create("holder");
    holder->SetLocalScale({3.0f, 1.0f, 1.0f});
    Tile tile = MakeTile(0.0f, 0.0f, false);
    tile.object->SetParent(holder);
    Steps(1);
    EXPECT_FLOAT_EQ(TopAt(*world, 2.5f), kTop);

    tile.box->SetEnabled(false);
    holder->SetLocalScale({1.0f, 1.0f, 1.0f});
    Steps(1);
    tile.box->SetEnabled(true);
    Steps(1);
    tile.object->SetLocalPosition({0.0f, kTop + 1.0f, 0.0f});
    Steps(1);
    EXPECT_FLOAT_EQ(TopAt(*world, 0.0f), kTop + 1.0f);
    EXPECT_FLOAT_EQ(TopAt(*world, 2.5f), -1.0f) << "still as wide as under the old scale";
}

// A sinking tile is moved by its height alone (GameObject::SetHeight), which takes a short way
// into the floor grid; whatever else changed in the same step must still be seen.
TEST_F(PhysicsFixture, ATileMovedByItsHeightAloneIsWhereSetPositionWouldPutIt) {
    using Change = void (*)(GameObject* holder, Tile& tile);
    const Change none = [](GameObject*, Tile&) {};
    const Change moveHolder = [](GameObject* h, Tile&) { h->SetPosition({4.0f, 0.5f, 0.0f}); };
    const Change turnHolder = [](GameObject* h, Tile&) {
        h->SetLocalRotation(glm::angleAxis(1.5707964f, glm::vec3(0.0f, 1.0f, 0.0f)));
    };
    const Change turnTile = [](GameObject*, Tile& t) {
        t.object->SetLocalRotation(glm::angleAxis(1.5707964f, glm::vec3(0.0f, 0.0f, 1.0f)));
    };
    struct Case {
        const char* what;
        bool trigger;  // the tile's ball stays on: it must rise too
        Change before, after;  // done before and after the height is set
        float x;       // where to look: a ray down there meets this top first
        float expect;
    };
    const Case cases[] = {
        {"height alone", false, none, none, 0.0f, kTop + 1.0f},
        {"its ball on", true, none, none, 0.0f, kTop + 1.0f + 1.1f},
        {"parent moved before", false, moveHolder, none, 4.0f, kTop + 1.5f},
        {"parent moved after", false, none, moveHolder, 4.0f, kTop + 1.5f},
        {"parent turned before", false, turnHolder, none, 0.0f, kTop + 1.0f},
        {"left where it was", false, none, moveHolder, 0.0f, -1.0f},
        {"turned on its side after", false, none, turnTile, 0.4f, kTop + 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* holder = GameObject::Create("holder");
        Tile tile = MakeTile(0.0f, 0.0f, c.trigger);
        tile.object->SetParent(holder);
        tile.object->SetHeight(kTop + 0.5f);
        Steps(1);
        c.before(holder, tile);
        tile.object->SetHeight(tile.object->Position().y + 0.5f);
        c.after(holder, tile);
        EXPECT_NEAR(TopAt(*world, c.x), c.expect, 1e-4f);
        GameObject::Destroy(holder);
        Steps(1);
    }
}

// A slab switched off while its tile sank comes back at the tile's height of then.
TEST_F(PhysicsFixture, ASlabBackOnAfterSinkingOffStandsAtTheNewHeight) {
    Tile tile = MakeTile(0.0f, 0.0f, false);
    Steps(1);
    tile.box->SetEnabled(false);
    tile.object->SetHeight(kTop - 1.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(TopAt(*world, 0.0f), -1.0f);
    tile.object->SetHeight(kTop - 0.5f);
    tile.box->SetEnabled(true);
    EXPECT_FLOAT_EQ(TopAt(*world, 0.0f), kTop - 0.5f);
}

// Static trigger balls live outside Bullet's world; rays crossing many cells, starting inside
// a ball, or meeting a ball too large to be listed cell by cell must find them as before.
TEST_F(PhysicsFixture, SlantedRaysFindTheNearestTriggerBallAcrossTheFloor) {
    std::vector<Tile> row;
    for (int i = 0; i < 8; ++i) {
        row.push_back(MakeTile(6.0f * static_cast<float>(i), 0.0f));  // balls of 1.1 at (6i, 2, 0)
    }
    GameObject* big = GameObject::Create("big");
    big->SetPosition({300.0f, 0.0f, 300.0f});
    auto* huge = big->AddComponent<SphereCollider>();
    huge->SetRadius(80.0f);
    huge->SetIsTrigger(true);
    const uint32_t tiles = 1u << kTilesLayer;
    struct Case {
        const char* what;
        glm::vec3 from;
        glm::vec3 to;
        uint32_t mask;
        const Collider* expect;
    };
    const Case cases[] = {
        {"along the row from the far end", {60.0f, 2.0f, 0.0f}, {-10.0f, 2.0f, 0.0f}, tiles, row[7].trigger},
        {"from inside a ball: the next one", {30.0f, 2.0f, 0.0f}, {-10.0f, 2.0f, 0.0f}, tiles, row[4].trigger},
        {"diagonally down onto the fourth", {30.0f, 8.0f, 12.0f}, {18.0f, 2.0f, 0.0f}, tiles, row[3].trigger},
        {"past the row on the side", {-5.0f, 2.0f, 3.0f}, {60.0f, 2.0f, 3.0f}, tiles, nullptr},
        {"into the large ball", {300.0f, 0.0f, 0.0f}, {300.0f, 0.0f, 400.0f}, PhysicsWorld::kAllLayers, huge},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = world->Raycast(c.from, c.to - c.from, glm::length(c.to - c.from), c.mask, &hit);
        EXPECT_EQ(found ? hit.collider : nullptr, c.expect) << c.what;
        if (found && c.expect != nullptr) {
            const glm::vec3 centre = c.expect->Owner()->Position();
            const float radius = c.expect == huge ? 80.0f : 1.1f;
            EXPECT_NEAR(glm::length(hit.point - centre), radius, 1e-3f) << c.what;
            EXPECT_NEAR(hit.distance, glm::length(hit.point - c.from), 1e-3f) << c.what;
        }
    }
}

}  // namespace
}  // namespace arena::test
