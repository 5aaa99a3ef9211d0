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

}  // namespace
}  // namespace arena::test
