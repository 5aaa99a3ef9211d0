/*
 * Puts a body on an arena floor and checks how it slides, steers, jumps, grows and attracts
 * pickups against exact numbers. Each test first builds a BodyArena, because the static BodyArena
 * calls and the managers work on the game it sets up. The tests that need motion hand
 * BodyArena::Start a place and a steering vector, where 45 is the speed at size 0. They then
 * advance the game with Frames, Seconds or RunUntil and read position, velocity and jump state
 * between those steps. Players, tiles and score are shared through the arena, so a new one gives a
 * fresh floor.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/arena/ItemLoot.h"
#include "game/arena/ItemMagnet.h"
#include "game/arena/ItemsManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIAnimation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "game/arena/BodyArena.h"

namespace arena::test {
namespace {

constexpr int kRow = 20;  // the row across the middle of the round floor, 38 inner tiles long
// A bot's body: nothing else steers it while its bot is off (the touch input
// rewrites the human's steering every frame).
constexpr int kId = 2;

// Pickups of the visible layout taken so far: a big body also takes what lies in the lanes next to its own.
int PickupsTaken() {
    // Only the current variant is counted. The result is taken off the score in the sliding test,
    // one point for each pickup, so that what remains comes from tiles.
    ItemsManager* items = ItemsManager::Instance();
    int taken = 0;
    for (const ItemLoot* loot : items->Loot(items->CurrentVariant())) {
        taken += loot->IsAvailable() ? 0 : 1;
    }
    for (const ItemMagnet* magnet : items->Magnets(items->CurrentVariant())) {
        taken += magnet->IsAvailable() ? 0 : 1;
    }
    return taken;
}

TEST(BodyMove, SlidesOverTwentyTilesTouchingEachOnceInItsLaneAtFullSpeed) {
    // Both sizes must pass the same limits. Size 30 gives 45 * (1 + 0.03 * 30) = 85.5 units a
    // second, so the seams are also crossed at nearly double speed.
    for (int size : {0, 30}) {
        SCOPED_TRACE("size step " + std::to_string(size));
        BodyArena arena;
        BodyArena::Grow(kId, size);
        PlayerMove* body = BodyArena::Body(kId);
        ASSERT_EQ(body->CurrentSize(), size);
        const float speed = 45.0f * (1.0f + 0.03f * static_cast<float>(size));
        // Column 0 of this row is an edge tile, so the run starts on the first inner one. The size
        // goes into OnTile because the resting place of a grown body depends on it.
        const glm::vec3 start = BodyArena::OnTile(1, kRow, size);
        BodyArena::Start(kId, start, glm::vec2(45.0f, 0.0f));

        float worstLane = 0.0f;
        float worstHeight = 0.0f;
        float worstSpeed = 0.0f;
        const float end = BodyArena::Layout().TilePosition(20, kRow).x;
        // The worst deviation of the whole run is kept, since a bump at one seam would be gone
        // again by the end. The first frame already counts, so the body has to be at full speed by
        // then.
        while (body->ThisTransform()->Position().x < end) {
            arena.game.Frames(1);
            const glm::vec3 p = body->ThisTransform()->Position();
            worstLane = std::max(worstLane, std::fabs(p.z - start.z));
            worstHeight = std::max(worstHeight, std::fabs(p.y - start.y));
            worstSpeed = std::max(worstSpeed, std::fabs(body->Body()->Velocity().x - speed));
            // The limit is on the clock itself, not on the time since Start, so it relies on a new
            // arena starting near zero. Without it a stuck body would loop forever.
            ASSERT_LT(Time::Now(), 2.0) << "the body stalled at x " << p.x;
        }
        EXPECT_LT(worstLane, 1e-3f);
        EXPECT_LT(worstHeight, 1e-2f) << "no bump at the seams";
        EXPECT_LT(worstSpeed, 1e-2f) << "no speed lost at the seams";
        EXPECT_FALSE(body->IsJumping());
        for (int column = 1; column <= 20; ++column) {
            Block* tile = arena.Tile(column, kRow);
            ASSERT_NE(tile, nullptr);
            // A touched tile has isRestore cleared and carries the id of the body that touched it.
            // The lanes on both sides must still have it set, even for the body of size 30.
            EXPECT_FALSE(tile->isRestore) << "column " << column << " not touched";
            EXPECT_EQ(tile->Id(), kId);
            EXPECT_TRUE(arena.Tile(column, kRow - 1)->isRestore) << "neighbour lane touched at " << column;
            EXPECT_TRUE(arena.Tile(column, kRow + 1)->isRestore) << "neighbour lane touched at " << column;
        }
        // Growing to a size step accounts for 20 points a step, 600 for size 30, and these are
        // removed first. Columns 1 to 20 then leave 20 points, or 21 when the body already reaches
        // column 21 as the loop ends.
        const int score = PlayersManager::playerDatas()[kId]->score - size * 20 - PickupsTaken();
        EXPECT_GE(score, 20);
        EXPECT_LE(score, 21) << "one point per tile, the next tile at most";
    }
}

TEST(BodyMove, SteeringSwitchesAxisInOneTickAndLanesPullToTheNearestEvenCoordinate) {
    BodyArena arena;
    PlayerMove* body = BodyArena::Body(kId);
    // Off-lane starts across the travel axis, and where each must settle.
    struct Case {
        float across;
        float lane;
    };
    // The lane is the nearest multiple of 2: 23.4 / 2 = 11.7 goes to 12 and so to 24, while 22.6 /
    // 2 = 11.3 goes to 11 and so to 22. The midpoint 23.0 settles on 24.
    const Case cases[] = {{23.4f, 24.0f}, {22.6f, 22.0f}, {23.0f, 24.0f}};
    for (const Case& c : cases) {
        glm::vec3 p = BodyArena::OnTile(5, kRow);
        p.z = c.across;
        BodyArena::Start(kId, p, glm::vec2(45.0f, 0.0f));
        arena.game.Seconds(0.5);
        EXPECT_NEAR(body->ThisTransform()->Position().z, c.lane, 1e-2f) << "from z " << c.across;
        // The run is ended and one frame passes before the same body is started again from the
        // next offset.
        body->Finish();
        arena.game.Frames(1);
    }
    // Along X, then (0, 0) keeps the direction, then (0, 45) turns at the next physics tick.
    BodyArena::Start(kId, BodyArena::OnTile(5, 5), glm::vec2(45.0f, 0.0f));
    arena.game.Frames(6);
    body->SetInput(glm::vec2(0.0f));
    arena.game.Frames(6);
    EXPECT_NEAR(body->Body()->Velocity().x, 45.0f, 1e-2f);
    body->SetInput(glm::vec2(0.0f, 45.0f));
    // Stops at the first sign of movement along Z. X must already be zero and Z at its full 45 by
    // then, which a turn blended over several ticks would fail.
    arena.RunUntil([&] { return body->Body()->Velocity().z > 1.0f; }, 0.1);
    EXPECT_NEAR(body->Body()->Velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(body->Body()->Velocity().z, 45.0f, 1e-2f);
}

// A body that stands still touches its tile, which sinks from 1.15 s on; the body
// rides it down and jumps once it is below 2.25, but never twice within 1.4 s.
TEST(BodyMove, JumpsByItselfWhenTheFloorGivesWayAtMostOncePerOnePointFourSeconds) {
    BodyArena arena;
    PlayerMove* body = BodyArena::Body(kId);
    BodyArena::Start(kId, BodyArena::OnTile(8, 8), glm::vec2(0.0f));
    const double begin = Time::Now();
    std::vector<double> jumps;
    bool wasJumping = false;
    while (Time::Now() - begin < 6.0 && !body->isFall) {
        // The height is read before the frame, because the jump is decided from where the body was
        // and it may have moved by the time IsJumping turns true.
        const float y = body->ThisTransform()->Position().y;
        arena.game.Frames(1);
        // Counts only the change from not jumping to jumping, so a jump lasting many frames is
        // stored once.
        if (body->IsJumping() && !wasJumping) {
            jumps.push_back(Time::Now() - begin);
            EXPECT_LT(y, 2.25f) << "jumped at height " << y;
        }
        wasJumping = body->IsJumping();
    }
    ASSERT_FALSE(jumps.empty());
    // The wait also applies from the start of the run, not only between two jumps.
    EXPECT_GT(jumps[0], 1.4);
    for (size_t i = 1; i < jumps.size(); ++i) {
        EXPECT_GT(jumps[i] - jumps[i - 1], 1.4) << "jump " << i;
    }
}

// The automatic jump is decided once a game tick, not once a drawn frame: a
// body on a sinking tile rises, lands and falls the same at 15 fps as at 60.
TEST(BodyMove, SelfJumpAndFallFollowTheSameTrackAtAnyFrameRate) {
    auto track = [](float dt) {
        BodyArena arena;
        PlayerMove* body = BodyArena::Body(kId);
        BodyArena::Start(kId, BodyArena::OnTile(8, 8), glm::vec2(0.0f));
        std::vector<float> heights;  // every 0.2 s, a whole number of frames at each rate
        // Gives 12, 6, 4 and 3 frames at 60, 30, 20 and 15 fps. Rounding matters, as the float
        // division can land just below the whole number and a plain cast would drop a frame from
        // each sample.
        const int framesPerSample = static_cast<int>(std::lround(0.2 / dt));
        for (int i = 0; i < 25; ++i) {
            arena.game.Frames(framesPerSample, dt);
            heights.push_back(body->ThisTransform()->Position().y);
        }
        return heights;
    };
    const std::vector<float> smooth = track(1.0f / 60.0f);
    // Two tracks without a jump would also match, so the reference has to contain one before the
    // comparison means anything.
    ASSERT_GT(*std::max_element(smooth.begin(), smooth.end()), 5.0f) << "the track holds a jump";
    for (const float dt : {1.0f / 30.0f, 1.0f / 20.0f, 1.0f / 15.0f}) {
        const std::vector<float> slow = track(dt);
        for (size_t i = 0; i < smooth.size(); ++i) {
            EXPECT_NEAR(slow[i], smooth[i], 0.05f) << "at " << 0.2 * static_cast<double>(i + 1) << " s, "
                                                  << std::lround(1.0 / dt) << " fps";
        }
    }
}

TEST(BodyMove, NoSelfJumpInTheFirstOnePointFourSecondsSoAGapAtTheStartIsAFall) {
    BodyArena arena;
    PlayerMove* body = BodyArena::Body(kId);
    // The corner cell (0, 0) has no tile.
    BodyArena::Start(kId, BodyArena::OnTile(0, 0), glm::vec2(0.0f));
    bool jumped = false;
    EXPECT_TRUE(arena.RunUntil(
        [&] {
            // Collected on each check, so a jump that ended before the fall would still be
            // noticed.
            jumped = jumped || body->IsJumping();
            return body->isFall;
        },
        1.4));
    EXPECT_FALSE(jumped);
}

TEST(BodyMove, JumpRisesThenComesDownAndAJumpDuringAJumpChangesNothing) {
    BodyArena arena;
    PlayerMove* body = BodyArena::Body(kId);
    BodyArena::Start(kId, BodyArena::OnTile(4, 12), glm::vec2(0.0f));
    arena.game.Frames(2);
    body->Jump();
    const double start = Time::Now();
    arena.game.Frames(3);
    EXPECT_GT(body->Body()->Velocity().y, 24.0f);
    body->Jump();
    // JumpDown is due 0.5 s after the first Jump. The second call comes three frames, about 0.05
    // s, later; had it restarted the wait, the end would be near 0.55 s, outside the 0.02
    // tolerance.
    arena.RunUntil([&] { return !body->IsInvoking("JumpDown"); }, 1.0);
    EXPECT_NEAR(Time::Now() - start, 0.5, 0.02) << "the second Jump scheduled nothing";
    // The way down still belongs to the jump, which ends 1.0 s after it began.
    EXPECT_TRUE(body->IsJumping());
    arena.RunUntil([&] { return !body->IsJumping(); }, 1.0);
    EXPECT_NEAR(Time::Now() - start, 1.0, 0.02);
    EXPECT_LT(body->Body()->Velocity().y, 0.0f) << "coming down when the jump ends";
    arena.game.Frames(2);
    EXPECT_NEAR(body->Body()->Velocity().y, -55.0f, 0.5f) << "the full downward press at once";
    // The body falls at about 55 here, so its speed can only come back above -1 once the floor
    // stops it.
    EXPECT_TRUE(arena.RunUntil([&] { return body->Body()->Velocity().y > -1.0f; }, 0.5)) << "landed";
    EXPECT_NEAR(body->ThisTransform()->Position().y, BodyArena::OnTile(4, 12).y, 0.05f);
}

TEST(BodyMove, SizeStepsFollowTheScoreAndNeverShrinkUntilReset) {
    BodyArena arena;
    PlayerMove* body = BodyArena::Body(kId);
    // The steps run in order on one body, each starting from the size the last one left. A step
    // takes 20 points, so 45 gives 2, and the lower scores after it must keep that 2.
    const struct {
        int score;
        int size;
    } steps[] = {{19, 0}, {20, 1}, {45, 2}, {30, 2}, {0, 2}};
    for (const auto& s : steps) {
        PlayersManager::playerDatas()[kId]->score = s.score;
        body->SizeUpVerify();
        EXPECT_EQ(body->CurrentSize(), s.size) << "score " << s.score;
    }
    // Speed is a factor on the base speed: 1 + 0.03 * 2 = 1.06. The body itself grows, while the
    // object of the sphere at index 2 shrinks below 1.
    EXPECT_FLOAT_EQ(body->Speed(), 1.06f);
    EXPECT_FLOAT_EQ(body->ThisTransform()->LocalScale().x, 1.065f);
    EXPECT_FLOAT_EQ(body->Spheres().at(2)->Owner()->LocalScale().x, 0.975f);
    body->Reset();
    EXPECT_EQ(body->CurrentSize(), 0);
    EXPECT_FLOAT_EQ(body->Speed(), 1.0f);
    EXPECT_FLOAT_EQ(body->ThisTransform()->LocalScale().y, 1.0f);
}

TEST(BodyMove, SecondMagnetRestartsTheFourSeconds) {
    BodyArena arena;
    PlayerMove* body = BodyArena::Body(3);
    SphereCollider* field = body->Spheres().at(1);
    body->Magnet();
    EXPECT_TRUE(field->Enabled());
    arena.game.Seconds(3.0);
    body->Magnet();
    arena.game.Seconds(3.9);
    // The first magnet alone would have ended at 4 s. The second, started at 3 s, moves the end to
    // 7 s, so the field is checked just before and just after that.
    EXPECT_TRUE(field->Enabled()) << "6.9 s in";
    arena.game.Seconds(0.2);
    EXPECT_FALSE(field->Enabled()) << "7.1 s in";
}

}  // namespace
}  // namespace arena::test
