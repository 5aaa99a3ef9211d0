#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/input/Touch.h"

namespace arena {

class PlayerMove;

// The human's steering: turns the screen's touches into one of four swipes
// (or nothing) and hands the result to the human body every frame. A swipe
// is recognised while the finger still moves, once it has travelled more than
// minDistanceForSwipe pixels from its reference point, so a long drag gives a
// stream of swipes and a drag round a corner turns the body on the way.
class ControlManager : public Component {
public:
    enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

    PlayerMove* MainPlayer = nullptr;  // scene data: the human's body

    void Awake() override;
    void Update() override;

    // Processes this frame's touches and returns the steering input (x along world X, y along Z).
    static glm::vec2 GetInput();
    // The last recognised swipe.
    static SwipeDirection Direction() { return S().direction; }
    // Back to the start-up state (input (0, 0), direction Up); a new arena scene starts clean.
    static void ResetState();

private:
    static void DetectSwipe();
    static bool SwipeDistanceCheckMet();
    static bool IsVerticalSwipe();
    static float VerticalMovementDistance();
    static float HorizontalMovementDistance();
    static bool Usable(const Touch& candidate);

    // The steering's state is the run's (every arena scene of it starts it afresh in Awake).
    struct Swipe {
        glm::vec2 input{0.0f};
        glm::vec2 fingerDownPosition{0.0f};  // the touch's latest position
        glm::vec2 fingerUpPosition{0.0f};    // where the touch began or the last swipe was recognised
        SwipeDirection direction = SwipeDirection::Up;
        Touch touch{};
        int badFinger = -1;  // the finger whose bad position was last logged
    };
    static Swipe& S();
    static constexpr float minDistanceForSwipe = 20.0f;
    long readFrame_ = -1;               // the frame whose touches were read
};

}  // namespace arena
