#include <gtest/gtest.h>

#include "game/arena/BodyArena.h"
#include "game/arena/ControlManager.h"

namespace arena::test {
namespace {

glm::vec3 Velocity() { return BodyArena::Body(0)->Body()->Velocity(); }

// One physics tick a frame: the touch input hands the body a swipe in the frame
// it is recognised, and the body takes it in the next physics tick; at more
// frames than ticks a swipe seen in one frame only can be overwritten unseen.
constexpr float kFrame = 0.02f;

// The human's body on the real arena, steered only by scripted touches.
TEST(SwipeSteering, LShapedDragTurnsTheBodyAndASlowDragKeepsItGoing) {
    BodyArena arena;
    BodyArena::Start(0, BodyArena::OnTile(10, 14), glm::vec2(0.0f));
    arena.touches->Press(0, {400.0f, 400.0f}).DragTo(0, {460.0f, 400.0f}, 1).Hold(0, 12);
    arena.game.Frames(14, kFrame);
    EXPECT_NEAR(Velocity().x, 45.0f, 1e-2f);
    EXPECT_NEAR(Velocity().z, 0.0f, 1e-2f);

    arena.touches->DragTo(0, {460.0f, 460.0f}, 1).Hold(0, 12);
    arena.game.Frames(13, kFrame);
    EXPECT_NEAR(Velocity().x, 0.0f, 1e-2f) << "turned without lifting the finger";
    EXPECT_NEAR(Velocity().z, 45.0f, 1e-2f);

    // 100 pixels to the left at 4 pixels a frame: a swipe now and then, and
    // (0, 0) in between, which the body ignores. (A swipe seen by no physics
    // tick is lost: frames outnumber physics ticks at 60 frames a second.)
    arena.touches->DragTo(0, {360.0f, 460.0f}, 25);
    int turnedAt = -1;
    for (int frame = 0; frame < 25; ++frame) {
        arena.game.Frames(1, kFrame);
        if (turnedAt < 0 && Velocity().x < -1.0f) {
            turnedAt = frame;
        }
        if (turnedAt >= 0) {
            ASSERT_NEAR(Velocity().x, -45.0f, 1e-2f) << "frame " << frame;
            ASSERT_NEAR(Velocity().z, 0.0f, 1e-2f) << "frame " << frame;
        }
    }
    EXPECT_GE(turnedAt, 6) << "not before the finger passed 20 pixels";
    EXPECT_LE(turnedAt, 13);
    arena.touches->Release(0);
    arena.game.Frames(5, kFrame);
    EXPECT_NEAR(Velocity().x, -45.0f, 1e-2f) << "lifting the finger changes nothing";
}

// A flick on a fast display: frames far shorter than a physics tick, and the finger lifted in the
// frame after the swipe is seen. The turn waits for the next tick instead of going with the finger.
TEST(SwipeSteering, AFlickBetweenTwoPhysicsTicksStillTurnsTheBody) {
    constexpr float kFastFrame = 1.0f / 240.0f;
    BodyArena arena;
    BodyArena::Start(0, BodyArena::OnTile(10, 14), glm::vec2(0.0f, 45.0f));
    arena.game.Frames(8, kFastFrame);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const float x = attempt % 2 == 0 ? 460.0f : 340.0f;
        const float want = attempt % 2 == 0 ? 45.0f : -45.0f;
        arena.touches->Press(0, {400.0f, 400.0f}).DragTo(0, {x, 400.0f}, 1).Release(0);
        arena.game.Frames(12, kFastFrame);
        EXPECT_NEAR(Velocity().x, want, 1e-2f) << "flick " << attempt;
        EXPECT_NEAR(Velocity().z, 0.0f, 1e-2f) << "flick " << attempt;
    }
}

TEST(SwipeSteering, FingerStillRestingAfterASwipeGivesTheFirstDirectionAtTheStart) {
    BodyArena arena;
    PlayerMove* body = BodyArena::Body(0);
    StartPositions::Instance()->PreparePositions();
    body->Prepare();
    arena.touches->Press(0, {500.0f, 900.0f}).DragTo(0, {500.0f, 800.0f}, 2).Hold(0, 30);
    arena.game.Frames(5, kFrame);
    ASSERT_EQ(ControlManager::Direction(), ControlManager::SwipeDirection::Down);
    body->Begin();
    arena.game.Frames(3, kFrame);
    EXPECT_NEAR(Velocity().z, -45.0f, 1e-2f);
    EXPECT_NEAR(Velocity().x, 0.0f, 1e-2f);
}

// Without a finger on the screen the random start direction stands: one axis, 45 either way.
TEST(SwipeSteering, PreparedBodiesStartOnDistinctSpawnPointsAlongOneAxis) {
    BodyArena arena;
    PlayersManager* roster = BodyArena::Roster();
    StartPositions::Instance()->PreparePositions();
    roster->PreparePlayers();
    roster->BeginPlayer();
    arena.game.Frames(3);
    for (int id = 0; id < PlayersManager::kPlayers; ++id) {
        const glm::vec3 v = BodyArena::Body(id)->Body()->Velocity();
        const float along = std::max(std::abs(v.x), std::abs(v.z));
        const float across = std::min(std::abs(v.x), std::abs(v.z));
        EXPECT_NEAR(along, 45.0f, 1e-2f) << "player " << id;
        EXPECT_NEAR(across, 0.0f, 1e-2f) << "player " << id;
        for (int other = 0; other < id; ++other) {
            const glm::vec3 a = BodyArena::Body(id)->ThisTransform()->Position();
            const glm::vec3 b = BodyArena::Body(other)->ThisTransform()->Position();
            EXPECT_GT(glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), 1.0f) << id << " and " << other;
        }
    }
    roster->FinishPlayer();
    roster->Reset();
    for (int id = 0; id < PlayersManager::kPlayers; ++id) {
        EXPECT_EQ(BodyArena::Body(id)->ThisTransform()->Position(), glm::vec3(0.0f));
        EXPECT_EQ(BodyArena::Body(id)->PlayerModel(), nullptr);
        EXPECT_EQ(BodyArena::Body(id)->ThisTransform()->Layer(), 10);
    }
}

}  // namespace
}  // namespace arena::test
