#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerTouches.h"
#include "platform/input/ScriptedTouches.h"
#include "support/ProgrammerErrorCheck.h"

namespace arena {
namespace {

struct Expect {
    int fingerId;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
};

class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override { input = rt.AddSystem(std::make_unique<InputSystem>()); }

    // Runs one frame and checks the touch list against want, in index order.
    void FrameExpect(const std::vector<Expect>& want, int frame) {
        rt.Frame(1.0f / 60.0f);
        ASSERT_EQ(Input::TouchCount(), static_cast<int>(want.size())) << "frame " << frame;
        for (size_t i = 0; i < want.size(); ++i) {
            const Touch t = Input::GetTouch(static_cast<int>(i));
            EXPECT_EQ(t.fingerId, want[i].fingerId) << "frame " << frame << " index " << i;
            EXPECT_EQ(t.phase, want[i].phase) << "frame " << frame << " index " << i;
            EXPECT_EQ(t.position, want[i].position) << "frame " << frame << " index " << i;
            EXPECT_EQ(t.deltaPosition, want[i].delta) << "frame " << frame << " index " << i;
        }
    }

    Runtime rt;
    InputSystem* input = nullptr;
};

TEST_F(TouchInputTest, ScriptedFingerReportsPhasesFrameByFrame) {
    auto* touches = input->SetSource(std::make_unique<ScriptedTouches>());
    touches->Press(0, {100, 200}).Hold(0, 2).DragTo(0, {160, 200}, 3).Hold(0, 1).Release(0);
    const std::vector<std::vector<Expect>> frames = {
        {{0, TouchPhase::Began, {100, 200}, {0, 0}}},
        {{0, TouchPhase::Stationary, {100, 200}, {0, 0}}},
        {{0, TouchPhase::Stationary, {100, 200}, {0, 0}}},
        {{0, TouchPhase::Moved, {120, 200}, {20, 0}}},
        {{0, TouchPhase::Moved, {140, 200}, {20, 0}}},
        {{0, TouchPhase::Moved, {160, 200}, {20, 0}}},
        {{0, TouchPhase::Stationary, {160, 200}, {0, 0}}},
        {{0, TouchPhase::Ended, {160, 200}, {0, 0}}},
        {},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        FrameExpect(frames[f], static_cast<int>(f));
    }
    EXPECT_TRUE(touches->Idle());
    for (const int index : {0, -1}) {
        Touch read;
        if (test::ExpectProgrammerError([&] { read = Input::GetTouch(index); },
                                        "INPUT no touch " + std::to_string(index) + " among 0")) {
            EXPECT_EQ(read.phase, TouchPhase::Canceled);
            EXPECT_EQ(read.fingerId, -1);
        }
    }
}

TEST_F(TouchInputTest, FingersKeepTheirIndexInTheOrderTheyWentDown) {
    auto* touches = input->SetSource(std::make_unique<ScriptedTouches>());
    // Finger 7 goes down first, finger 2 a frame later; 7 lifts first.
    touches->Press(7, {10, 10}).Hold(7, 1).Release(7);
    touches->Wait(2, 1).Press(2, {50, 50}).Hold(2, 2).Release(2);
    const std::vector<std::vector<Expect>> frames = {
        {{7, TouchPhase::Began, {10, 10}, {0, 0}}},
        {{7, TouchPhase::Stationary, {10, 10}, {0, 0}}, {2, TouchPhase::Began, {50, 50}, {0, 0}}},
        {{7, TouchPhase::Ended, {10, 10}, {0, 0}}, {2, TouchPhase::Stationary, {50, 50}, {0, 0}}},
        {{2, TouchPhase::Stationary, {50, 50}, {0, 0}}},
        {{2, TouchPhase::Ended, {50, 50}, {0, 0}}},
        {},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        FrameExpect(frames[f], static_cast<int>(f));
    }
}

TEST_F(TouchInputTest, PointerEventsBetweenFramesKeepEveryPhase) {
    auto* mouse = input->SetSource(std::make_unique<PointerTouches>());
    // A click faster than one frame still shows Began, then Ended.
    mouse->Down(0, {5, 5});
    mouse->Up(0, {5, 5});
    FrameExpect({{0, TouchPhase::Began, {5, 5}, {0, 0}}}, 0);
    FrameExpect({{0, TouchPhase::Ended, {5, 5}, {0, 0}}}, 1);
    FrameExpect({}, 2);
    // Hover motion with no button down is no touch; motion while down moves it.
    mouse->Move(0, {9, 9});
    FrameExpect({}, 3);
    mouse->Down(0, {20, 20});
    FrameExpect({{0, TouchPhase::Began, {20, 20}, {0, 0}}}, 4);
    mouse->Move(0, {25, 20});
    mouse->Move(0, {30, 20});
    FrameExpect({{0, TouchPhase::Moved, {30, 20}, {10, 0}}}, 5);
    mouse->CancelAll();
    FrameExpect({{0, TouchPhase::Canceled, {30, 20}, {0, 0}}}, 6);
    FrameExpect({}, 7);
}

// On a slow frame a whole swipe (press, travel, lift) can fall between two polls, or the travel
// can arrive together with the lift; the game still sees where the finger went down, then its
// travel as a move, then the lift, each in a frame of its own.
TEST_F(TouchInputTest, PointerSwipesBetweenFramesKeepTheirTravel) {
    auto* finger = input->SetSource(std::make_unique<PointerTouches>());
    finger->Down(3, {100, 400});
    finger->Move(3, {130, 400});
    finger->Move(3, {220, 400});
    finger->Up(3, {220, 400});
    EXPECT_FALSE(finger->AnyDown());
    FrameExpect({{3, TouchPhase::Began, {100, 400}, {0, 0}}}, 0);
    FrameExpect({{3, TouchPhase::Moved, {220, 400}, {120, 0}}}, 1);
    FrameExpect({{3, TouchPhase::Ended, {220, 400}, {0, 0}}}, 2);
    FrameExpect({}, 3);

    finger->Down(4, {300, 400});
    EXPECT_TRUE(finger->AnyDown());
    FrameExpect({{4, TouchPhase::Began, {300, 400}, {0, 0}}}, 4);
    finger->Move(4, {250, 400});
    finger->Up(4, {180, 400});
    FrameExpect({{4, TouchPhase::Moved, {180, 400}, {-120, 0}}}, 5);
    // Pressed again before the lift was reported: the new press waits for the next frame.
    finger->Down(4, {50, 50});
    FrameExpect({{4, TouchPhase::Ended, {180, 400}, {0, 0}}}, 6);
    FrameExpect({{4, TouchPhase::Began, {50, 50}, {0, 0}}}, 7);
}

}  // namespace
}  // namespace arena
