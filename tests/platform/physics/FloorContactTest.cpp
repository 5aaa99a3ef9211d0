#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace arena::test {
namespace {

// A body at the size step's scale and speed, as the game drives one: sideways at 45 and
// pressed down at 55, both times the speed factor.
struct Size {
    int step;
    float radius;  // before scaling
    float Scale() const { return 1.0f + 0.0325f * static_cast<float>(step); }
    float Speed() const { return 1.0f + 0.03f * static_cast<float>(step); }
};

class SlideTest : public PhysicsFixture, public ::testing::WithParamInterface<Size> {};

TEST_P(SlideTest, CrossesFlushTilesOnceEachWithoutBumpingOrBraking) {
    const Size size = GetParam();
    std::vector<Tile> row;
    for (int i = 0; i < 20; ++i) {
        row.push_back(MakeTile(2.0f * static_cast<float>(i), 0.0f));
    }
    const float rest = kTop + size.radius * size.Scale();
    Body body = MakeBody({0.0f, rest, 0.0f}, size.radius, size.Scale());
    body.push->velocity = glm::vec3(45.0f, -55.0f, 0.0f) * size.Speed();

    const float perStep = 45.0f * size.Speed() * kStep;
    float worstHeight = 0.0f;
    float worstLane = 0.0f;
    float worstStride = 0.0f;
    float lastX = body.object->Position().x;
    Steps(1);
    while (body.object->Position().x < 38.0f) {
        lastX = body.object->Position().x;
        Steps(1);
        const glm::vec3 p = body.object->Position();
        worstHeight = std::max(worstHeight, std::abs(p.y - rest));
        worstLane = std::max(worstLane, std::abs(p.z));
        worstStride = std::max(worstStride, std::abs((p.x - lastX) - perStep));
        ASSERT_LT(rt.GetSystem<PhysicsWorld>()->StepCount(), 200) << "the body stalled";
    }
    EXPECT_LT(worstHeight, 1e-3f);
    EXPECT_LT(worstLane, 1e-4f);
    EXPECT_LT(worstStride, 1e-3f * perStep);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(row[static_cast<size_t>(i)].log->CountOf(body.sphere), 1) << "tile " << i;
        EXPECT_EQ(body.log->CountOf(row[static_cast<size_t>(i)].trigger), 1) << "tile " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SlideTest,
                         ::testing::Values(Size{0, 0.5f}, Size{30, 0.5f}, Size{0, 1.0f},
                                           Size{30, 1.0f}),
                         [](const auto& info) {
                             return "step" + std::to_string(info.param.step) + "_radius" +
                                    std::to_string(static_cast<int>(info.param.radius * 10.0f));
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
