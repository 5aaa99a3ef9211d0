#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/arena/ControlManager.h"
#include "game/arena/PlayerMove.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouches.h"

namespace arena {
namespace {

// Reads the steering input once per frame, after the input system has
// published that frame's touches, exactly as the component's frame tick does.
class SwipeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* system = rt.AddSystem(std::make_unique<InputSystem>());
        touches = system->SetSource(std::make_unique<ScriptedTouches>());
    }

    // Runs frames until the script is done; returns the input of every frame.
    std::vector<glm::vec2> Run(int extraFrames = 0) {
        std::vector<glm::vec2> seen;
        while (!touches->Idle() || extraFrames-- > 0) {
            rt.Frame(1.0f / 60.0f);
            seen.push_back(ControlManager::GetInput());
        }
        return seen;
    }

    Runtime rt;
    ScriptedTouches* touches = nullptr;
};

struct DragCase {
    glm::vec2 travel;
    glm::vec2 expected;
};

TEST_F(SwipeFixture, OneMoveIsASwipeOnlyBeyondTwentyPixelsAndTiesAreHorizontal) {
    const DragCase cases[] = {
        {{15.0f, 15.0f}, {0.0f, 0.0f}},    // too short both ways
        {{30.0f, 30.0f}, {45.0f, 0.0f}},   // equal distances: horizontal
        {{20.0f, 0.0f}, {0.0f, 0.0f}},     // exactly 20 is not enough
        {{20.5f, 0.0f}, {45.0f, 0.0f}},
        {{-20.5f, 3.0f}, {-45.0f, 0.0f}},
        {{4.0f, 25.0f}, {0.0f, 45.0f}},    // towards the top of the screen is world +Z
        {{-6.0f, -40.0f}, {0.0f, -45.0f}},
    };
    for (const DragCase& c : cases) {
        const glm::vec2 start(500.0f, 800.0f);
        touches->Press(0, start).DragTo(0, start + c.travel, 1).Hold(0, 2);
        const std::vector<glm::vec2> seen = Run();
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[1], c.expected) << "travel " << c.travel.x << ", " << c.travel.y;
        // A finger at rest keeps whatever the last movement gave.
        EXPECT_EQ(seen[3], c.expected);
        touches->Release(0);
        const std::vector<glm::vec2> after = Run(1);
        EXPECT_EQ(after.back(), glm::vec2(0.0f)) << "no finger, no input";
    }
}

TEST_F(SwipeFixture, SlowLeftDragGivesASwipeEachTimeTheFingerPassesTwentyPixels) {
    // 100 pixels at 2 pixels a frame: recognitions at 22, 44, 66 and 88 pixels.
    touches->Press(0, {600.0f, 900.0f}).DragTo(0, {500.0f, 900.0f}, 50);
    const std::vector<glm::vec2> seen = Run();
    int swipes = 0;
    for (size_t i = 1; i < seen.size(); ++i) {
        if (seen[i] == glm::vec2(-45.0f, 0.0f)) {
            ++swipes;
            ASSERT_LT(i + 1, seen.size());
            EXPECT_EQ(seen[i + 1], glm::vec2(0.0f)) << "the next small movement clears the input";
        } else {
            EXPECT_EQ(seen[i], glm::vec2(0.0f)) << "frame " << i;
        }
    }
    EXPECT_EQ(swipes, 4);
    EXPECT_EQ(ControlManager::Direction(), ControlManager::SwipeDirection::Left);
}

TEST_F(SwipeFixture, LShapedDragTurnsFromRightToUpWithoutLifting) {
    touches->Press(0, {300.0f, 300.0f}).DragTo(0, {360.0f, 300.0f}, 2).DragTo(0, {360.0f, 360.0f}, 2);
    const std::vector<glm::vec2> seen = Run();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[1], glm::vec2(45.0f, 0.0f));
    EXPECT_EQ(seen[2], glm::vec2(45.0f, 0.0f));
    EXPECT_EQ(seen[3], glm::vec2(0.0f, 45.0f));
    EXPECT_EQ(ControlManager::Direction(), ControlManager::SwipeDirection::Up);
}

TEST_F(SwipeFixture, TapLeavesTheLastDirectionAlone) {
    touches->Press(0, {300.0f, 300.0f}).DragTo(0, {300.0f, 200.0f}, 1).Release(0);
    Run(1);
    ASSERT_EQ(ControlManager::Direction(), ControlManager::SwipeDirection::Down);
    touches->Tap(0, {700.0f, 700.0f});
    for (const glm::vec2& v : Run(1)) {
        EXPECT_EQ(v, glm::vec2(0.0f));
    }
    EXPECT_EQ(ControlManager::Direction(), ControlManager::SwipeDirection::Down);
}

TEST_F(SwipeFixture, SecondFingerGoingDownMovesTheSharedReferencePoint) {
    // Finger 0 has travelled 15 px; finger 1 goes down 200 px away, then
    // finger 0 moves 10 px more: measured from finger 1's point it is a swipe.
    touches->Press(0, {100.0f, 100.0f}).DragTo(0, {115.0f, 100.0f}, 1).Hold(0, 1).DragTo(0, {125.0f, 100.0f}, 1);
    touches->Wait(1, 2).Press(1, {315.0f, 100.0f}).Hold(1, 2);
    const std::vector<glm::vec2> seen = Run();
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[1], glm::vec2(0.0f));
    EXPECT_EQ(seen[3], glm::vec2(-45.0f, 0.0f));
}

// At 20 fps a frame runs three game ticks over the same touches: the swipe of
// the frame's move reaches the body and stays, it is not read again as no move.
TEST_F(SwipeFixture, ASlowFramesSwipeReachesTheBodyOnce) {
    PlayerMove* body = GameObject::Create("body")->AddComponent<PlayerMove>();
    ControlManager* control = GameObject::Create("control")->AddComponent<ControlManager>();
    control->MainPlayer = body;
    touches->Press(0, {500.0f, 800.0f}).DragTo(0, {540.0f, 800.0f}, 1).Hold(0, 1);
    rt.Frame(1.0f / 20.0f);
    rt.Frame(1.0f / 20.0f);
    EXPECT_EQ(body->Input(), glm::vec2(45.0f, 0.0f));
}

TEST_F(SwipeFixture, TouchAtAPositionThatIsNotANumberIsLoggedAndIgnored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    touches->Press(0, {100.0f, 100.0f}).DragTo(0, {150.0f, 100.0f}, 1).Hold(0, 1);
    touches->Wait(1, 2).Press(1, {nan, nan}).DragTo(1, {nan, 5.0f}, 1);
    const int before = Log::LineCount();
    const std::vector<glm::vec2> seen = Run();
    EXPECT_EQ(seen.back(), glm::vec2(45.0f, 0.0f));
    EXPECT_EQ(Log::LineCount() - before, 1) << "one line for the bad finger, not one per frame";
}

}  // namespace
}  // namespace arena
