#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace arena::test {
namespace {

// A body at a size step's scale and speed, as the game drives one: along one axis at 45 and
// pressed down at 55, both times the speed factor, over three rows of flush tiles.
struct Slide {
    int step;
    float radius;  // before scaling
    glm::vec3 direction;
    float Scale() const { return 1.0f + 0.0325f * static_cast<float>(step); }
    float Speed() const { return 1.0f + 0.03f * static_cast<float>(step); }
};

class SlideTest : public PhysicsFixture, public ::testing::WithParamInterface<Slide> {};

TEST_P(SlideTest, CrossesFlushTilesOnceEachWithoutBumpingOrBraking) {
    const Slide slide = GetParam();
    const glm::vec3 along = slide.direction;
    const glm::vec3 across(along.z, 0.0f, along.x);
    // The middle row of 20 tiles carries the body; the rows beside it are its neighbouring lanes.
    std::vector<Tile> lane;
    std::vector<Tile> beside;
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 at = along * (2.0f * static_cast<float>(i));
        lane.push_back(MakeTile(at.x, at.z));
        for (const float side : {-2.0f, 2.0f}) {
            const glm::vec3 next = at + across * side;
            beside.push_back(MakeTile(next.x, next.z));
        }
    }
    const float rest = kTop + slide.radius * slide.Scale();
    Body body = MakeBody({0.0f, rest, 0.0f}, slide.radius, slide.Scale());
    body.push->velocity = (along * 45.0f + glm::vec3(0.0f, -55.0f, 0.0f)) * slide.Speed();

    const float perStep = 45.0f * slide.Speed() * kStep;
    float worstHeight = 0.0f;
    float worstLane = 0.0f;
    float worstStride = 0.0f;
    Steps(1);
    for (int guard = 0; glm::dot(body.object->Position(), along) < 38.0f; ++guard) {
        ASSERT_LT(guard, 100) << "the body stalled";
        const glm::vec3 before = body.object->Position();
        Steps(1);
        const glm::vec3 p = body.object->Position();
        worstHeight = std::max(worstHeight, std::abs(p.y - rest));
        worstLane = std::max(worstLane, std::abs(glm::dot(p, across)));
        worstStride = std::max(worstStride, std::abs(glm::dot(p - before, along) - perStep));
    }
    EXPECT_LT(worstHeight, 1e-3f);
    EXPECT_LT(worstLane, 1e-4f);
    EXPECT_LT(worstStride, 1e-3f * perStep);
    Steps(1);  // an entry is seen in the step after the volumes met
    for (size_t i = 0; i < lane.size(); ++i) {
        EXPECT_EQ(lane[i].log->CountOf(body.sphere), 1) << "tile " << i;
        EXPECT_EQ(body.log->CountOf(lane[i].trigger), 1) << "tile " << i;
    }
    for (const Tile& t : beside) {
        EXPECT_TRUE(t.log->others.empty()) << "a neighbouring lane reported an entry";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SlideTest,
    ::testing::Values(Slide{0, 0.5f, {1.0f, 0.0f, 0.0f}}, Slide{30, 0.5f, {1.0f, 0.0f, 0.0f}},
                      Slide{0, 0.5f, {0.0f, 0.0f, -1.0f}}, Slide{30, 0.5f, {0.0f, 0.0f, 1.0f}},
                      Slide{0, 0.9f, {-1.0f, 0.0f, 0.0f}}, Slide{20, 0.7f, {0.0f, 0.0f, -1.0f}}),
    [](const auto& info) {
        const glm::vec3 d = info.param.direction;
        const char* way = d.x > 0.5f    ? "east"
                          : d.x < -0.5f ? "west"
                          : d.z > 0.5f  ? "north"
                                        : "south";
        return "step" + std::to_string(info.param.step) + "_radius" +
               std::to_string(static_cast<int>(info.param.radius * 10.0f)) + "_" + way;
    });

// Drops onto the floor from a height above resting, at a place on a tile (centre, seam, corner).
struct Landing {
    float height;
    float x;
    float z;
    float fall;
    float sideways;
};

class LandingTest : public PhysicsFixture, public ::testing::WithParamInterface<Landing> {};

TEST_P(LandingTest, StopsOnTheSurfaceWithoutSinkingIn) {
    const Landing l = GetParam();
    MakeFloor(8);
    const float radius = 0.5f;
    const float rest = kTop + radius;
    Body body = MakeBody({l.x, rest + l.height, l.z}, radius);
    body.push->velocity = {l.sideways, -l.fall, 0.0f};
    float lowest = 1e9f;
    for (int i = 0; i < 8; ++i) {
        Steps(1);
        lowest = std::min(lowest, body.object->Position().y);
    }
    EXPECT_NEAR(body.object->Position().y, rest, 1e-3f);
    EXPECT_GT(lowest, rest - 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Heights, LandingTest,
                         ::testing::Values(Landing{0.001f, 0.3f, 0.3f, 55.0f, 0.0f},
                                           Landing{0.01f, 0.3f, 0.3f, 55.0f, 0.0f},
                                           Landing{0.05f, 1.0f, 0.0f, 55.0f, 0.0f},
                                           Landing{0.3f, 1.0f, 1.0f, 55.0f, 0.0f},
                                           Landing{1.0f, 0.0f, 0.0f, 55.0f, 0.0f},
                                           Landing{1.79f, 1.0f, 0.0f, 55.0f, 0.0f},
                                           Landing{1.85f, 1.0f, 1.0f, 55.0f, 0.0f},
                                           Landing{3.0f, 0.5f, 0.0f, 55.0f, 0.0f},
                                           Landing{3.4f, 1.0f, 0.0f, 104.5f, 0.0f},
                                           Landing{0.02f, -13.0f, 0.0f, 55.0f, 45.0f},
                                           Landing{2.5f, -13.0f, 1.0f, 104.5f, 85.5f}));

// A body pressed down over a one-tile hole: a small one drops through, a big one rests on the rim.
struct Hole {
    float radius;
    bool dropsThrough;
};

class HoleTest : public PhysicsFixture, public ::testing::WithParamInterface<Hole> {};

TEST_P(HoleTest, SmallBodiesDropThroughAOneTileHoleBigOnesDoNot) {
    const Hole h = GetParam();
    MakeFloor(2, 0, 0);
    Body body = MakeBody({0.0f, kTop + h.radius + 0.01f, 0.0f}, h.radius);
    body.push->velocity = {0.0f, -55.0f, 0.0f};
    Steps(30);
    if (h.dropsThrough) {
        EXPECT_LT(body.object->Position().y, kTop - 10.0f);
    } else {
        EXPECT_GT(body.object->Position().y, kTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, HoleTest,
                         ::testing::Values(Hole{0.5f, true}, Hole{0.95f, true}, Hole{1.05f, false},
                                           Hole{1.5f, false}));

TEST_F(PhysicsFixture, ASinkingTileCarriesItsBodyDownAndLetsItFallOnceSwitchedOff) {
    Tile tile = MakeTile(0.0f, 0.0f);
    Body body = MakeBody({0.0f, kTop + 0.5f, 0.0f}, 0.5f);
    body.push->velocity = {0.0f, -55.0f, 0.0f};
    Steps(2);
    for (int i = 0; i < 20; ++i) {
        tile.object->SetPosition(tile.object->Position() - glm::vec3(0.0f, 0.05f, 0.0f));
        Steps(1);
    }
    EXPECT_NEAR(body.object->Position().y, kTop - 1.0f + 0.5f, 2e-3f);
    tile.box->SetEnabled(false);
    Steps(3);
    EXPECT_LT(body.object->Position().y, kTop - 3.0f);
}

// The tiles around a sinking one were flush with it while the body rested there; once it is lower
// their edges are real ones, and a body wider than the hole stops on them.
TEST_F(PhysicsFixture, ABodyWiderThanASinkingTileStopsOnTheRimsAroundIt) {
    std::vector<Tile> floor = MakeFloor(1);
    Tile& middle = floor[4];
    ASSERT_EQ(middle.object->Position(), glm::vec3(0.0f, kTop, 0.0f));
    Body body = MakeBody({0.0f, kTop + 1.5f, 0.0f}, 1.5f);
    body.push->velocity = {0.0f, -55.0f, 0.0f};
    Steps(3);
    EXPECT_NEAR(body.object->Position().y, kTop + 1.5f, 1e-3f);
    for (int i = 0; i < 20; ++i) {
        middle.object->SetPosition(middle.object->Position() - glm::vec3(0.0f, 0.05f, 0.0f));
        Steps(1);
    }
    // Resting on the four edges one unit from its centre.
    EXPECT_NEAR(body.object->Position().y, kTop + std::sqrt(1.5f * 1.5f - 1.0f), 1e-3f);
}

TEST_F(PhysicsFixture, AGrowingBodyRidesHigherOnItsLargerRadius) {
    MakeFloor(1);
    Body body = MakeBody({0.0f, kTop + 0.5f, 0.0f}, 0.5f);
    body.push->velocity = {0.0f, -55.0f, 0.0f};
    Steps(3);
    EXPECT_NEAR(body.object->Position().y, kTop + 0.5f, 1e-3f);
    body.object->SetLocalScale(glm::vec3(1.975f));
    Steps(30);
    EXPECT_NEAR(body.object->Position().y, kTop + 0.5f * 1.975f, 1e-3f);
}

TEST_F(PhysicsFixture, ABoxBodyRidesOverFlushTilesAndStopsAtAHole) {
    std::vector<Tile> row;
    for (int i = 0; i < 6; ++i) {
        row.push_back(MakeTile(2.0f * static_cast<float>(i), 0.0f, false));
    }
    Body body = MakeBody({0.0f, kTop + 0.5f, 0.0f}, 0.5f);
    body.sphere->SetEnabled(false);
    auto* box = body.object->AddComponent<BoxCollider>();
    box->SetSize(glm::vec3(1.0f));
    body.push->velocity = {20.0f, -55.0f, 0.0f};
    float worstHeight = 0.0f;
    while (body.object->Position().x < 10.0f) {
        const float before = body.object->Position().x;
        Steps(1);
        ASSERT_GT(body.object->Position().x, before + 0.5f) << "snagged on a seam at x " << before;
        worstHeight = std::max(worstHeight, std::abs(body.object->Position().y - (kTop + 0.5f)));
    }
    EXPECT_LT(worstHeight, 1e-3f);
    Steps(10);  // past the last tile's far edge at x = 11
    EXPECT_LT(body.object->Position().y, kTop - 1.0f);
}

TEST_F(PhysicsFixture, ATileTurnedOffUprightStillHoldsBodiesAndRaysAndFlattensBack) {
    Tile tile = MakeTile(0.0f, 0.0f, false);
    Body body = MakeBody({0.0f, kTop + 0.5f, 0.0f}, 0.5f);
    body.push->velocity = {0.0f, -55.0f, 0.0f};
    tile.object->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    Steps(3);
    EXPECT_NEAR(body.object->Position().y, kTop + 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({1.1f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, 1u << kTilesLayer, &hit));
    EXPECT_EQ(hit.collider, tile.box);  // the turned tile reaches past x = 1 there
    tile.object->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Steps(3);
    EXPECT_NEAR(body.object->Position().y, kTop + 0.5f, 1e-3f);
    EXPECT_FALSE(world->Raycast({1.1f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, 1u << kTilesLayer, nullptr));
    tile.box->SetEnabled(false);
    Steps(3);
    EXPECT_LT(body.object->Position().y, kTop - 3.0f);
}

// A box sensor riding on a body beside a tile's slab (x from -1 to 1), turned about the
// upright: its corners reach 0.71 from its centre, its faces 0.5.
struct Reach {
    float turn;  // degrees
    float x;
    bool overlaps;
};

class TurnedSensorTest : public PhysicsFixture, public ::testing::WithParamInterface<Reach> {};

TEST_P(TurnedSensorTest, MeetsASlabOnlyWhereItsVolumeReachesIn) {
    const Reach r = GetParam();
    Tile tile = MakeTile(0.0f, 0.0f, false);
    Body body = MakeBody({r.x, kTop - 0.5f, 0.0f}, 0.5f);
    body.sphere->SetEnabled(false);
    body.rb->SetIsKinematic(true);
    GameObject* sensor = GameObject::Create("sensor", body.object);
    sensor->SetRotation(glm::angleAxis(glm::radians(r.turn), glm::vec3(0.0f, 1.0f, 0.0f)));
    auto* volume = sensor->AddComponent<BoxCollider>();
    volume->SetSize(glm::vec3(1.0f));
    volume->SetIsTrigger(true);
    Steps(2);
    EXPECT_EQ(tile.log->CountOf(volume), r.overlaps ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedSensorTest,
                         ::testing::Values(Reach{45.0f, 1.6f, true}, Reach{45.0f, 1.8f, false},
                                           Reach{0.0f, 1.6f, false}, Reach{0.0f, 1.45f, true},
                                           Reach{30.0f, -1.6f, true}, Reach{30.0f, -1.75f, false}));

// A tile lowered step by step far below where any tile ever stood still stops a body dropped
// onto it there.
TEST_F(PhysicsFixture, ATileLoweredBelowTheFloorStillCarriesBodies) {
    Tile low = MakeTile(0.0f, 0.0f, false);
    MakeTile(6.0f, 0.0f, false);
    Steps(1);
    for (int i = 1; i <= 30; ++i) {
        low.object->SetPosition({0.0f, kTop - static_cast<float>(i), 0.0f});
        Steps(1);
    }
    const float top = kTop - 30.0f;
    Body body = MakeBody({0.0f, top + 3.0f, 0.0f}, 0.5f);
    body.push->velocity = glm::vec3(0.0f, -20.0f, 0.0f);
    Steps(20);
    EXPECT_NEAR(body.object->Position().y, top + 0.5f, 1e-3f);
}


// A body waits at the edge of a tile while the next one is away (the edge is a real one then), and
// rolls over the seam once the neighbour is back flush: what was learnt while it was away must not
// bump the body there.
enum class Away { Lowered, SwitchedOff, MovedAside };

class ReturningNeighbourTest : public PhysicsFixture, public ::testing::WithParamInterface<Away> {};

TEST_P(ReturningNeighbourTest, ItsSeamIsSmoothAgain) {
    MakeTile(0.0f, 0.0f, false);
    Tile next = MakeTile(2.0f, 0.0f, false);
    MakeTile(4.0f, 0.0f, false);
    Body body = MakeBody({0.95f, kTop + 0.5f, 0.0f}, 0.5f);
    body.push->velocity = {0.0f, -55.0f, 0.0f};
    Steps(2);
    const auto setAway = [&](bool away) {
        switch (GetParam()) {
        case Away::Lowered:
            next.object->SetPosition({2.0f, away ? kTop - 0.5f : kTop, 0.0f});
            break;
        case Away::SwitchedOff:
            next.box->SetEnabled(!away);
            break;
        case Away::MovedAside:
            next.object->SetPosition({2.0f, kTop, away ? 3.0f : 0.0f});
            break;
        }
    };
    setAway(true);
    Steps(5);
    ASSERT_NEAR(body.object->Position().x, 0.95f, 1e-4f);
    setAway(false);
    Steps(2);
    body.push->velocity = {5.0f, -55.0f, 0.0f};
    const float perStep = 5.0f * kStep;
    while (body.object->Position().x < 3.0f) {
        const glm::vec3 before = body.object->Position();
        Steps(1);
        const glm::vec3 p = body.object->Position();
        ASSERT_NEAR(p.x - before.x, perStep, 1e-4f) << "bumped along at x " << before.x;
        ASSERT_NEAR(p.y, kTop + 0.5f, 1e-3f) << "bumped up at x " << before.x;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ReturningNeighbourTest,
                         ::testing::Values(Away::Lowered, Away::SwitchedOff, Away::MovedAside));

}  // namespace
}  // namespace arena::test
