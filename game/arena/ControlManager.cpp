#include "game/arena/ControlManager.h"

#include <cmath>
#include <string>

#include "game/arena/PlayerMove.h"
#include "game/shell/StaticValues.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace arena {

// The steering's state is the run's and outlives a scene: a fresh arena must not inherit the last swipe.
void ControlManager::Awake() {
    ResetState();
}

// A slow frame runs several game ticks over the same touches; reading them
// again would see the finger's move twice and drop the swipe it made.
void ControlManager::Update() {
    if (Time::FrameCount() == readFrame_) {
        return;
    }
    readFrame_ = Time::FrameCount();
    const glm::vec2 steering = GetInput();
    if (MainPlayer != nullptr) {
        MainPlayer->SetInput(steering);
    }
}

ControlManager::Swipe& ControlManager::S() { return Runtime::CurrentState().Get<Swipe>(); }

void ControlManager::ResetState() { S() = Swipe{}; }

glm::vec2 ControlManager::GetInput() {
    Swipe& s = S();
    const int count = Input::TouchCount();
    if (count == 0) {
        s.input = glm::vec2(0.0f);
    }
    for (int i = 0; i < count; ++i) {
        s.touch = Input::GetTouch(i);
        if (!Usable(s.touch)) {
            continue;
        }
        if (s.touch.phase == TouchPhase::Began) {
            s.fingerUpPosition = s.touch.position;
            s.fingerDownPosition = s.touch.position;
        }
        if (s.touch.phase == TouchPhase::Moved) {
            s.fingerDownPosition = s.touch.position;
            DetectSwipe();
        }
    }
    return s.input;
}

void ControlManager::DetectSwipe() {
    Swipe& s = S();
    if (!SwipeDistanceCheckMet()) {
        s.input = glm::vec2(0.0f);
        return;
    }
    if (IsVerticalSwipe()) {
        s.input.x = 0.0f;
        s.direction = (s.fingerDownPosition.y - s.fingerUpPosition.y > 0.0f) ? SwipeDirection::Up : SwipeDirection::Down;
    } else {
        s.input.y = 0.0f;
        s.direction = (s.fingerDownPosition.x - s.fingerUpPosition.x > 0.0f) ? SwipeDirection::Right : SwipeDirection::Left;
    }
    s.fingerUpPosition = s.fingerDownPosition;
    switch (s.direction) {
        case SwipeDirection::Left:
            s.input.x = -StaticValues::player_move;
            break;
        case SwipeDirection::Right:
            s.input.x = StaticValues::player_move;
            break;
        case SwipeDirection::Up:
            s.input.y = StaticValues::player_move;
            break;
        case SwipeDirection::Down:
            s.input.y = -StaticValues::player_move;
            break;
    }
}

// A device that reports a position that is not a number must not steer the
// body anywhere; one line per finger that goes bad, not one per frame.
bool ControlManager::Usable(const Touch& candidate) {
    Swipe& s = S();
    if (std::isfinite(candidate.position.x) && std::isfinite(candidate.position.y)) {
        if (candidate.fingerId == s.badFinger) {
            s.badFinger = -1;
        }
        return true;
    }
    if (candidate.fingerId != s.badFinger) {
        s.badFinger = candidate.fingerId;
        Log::Line("Touch input: ignored finger " + std::to_string(candidate.fingerId) +
                  " at a position that is not a number");
    }
    return false;
}

bool ControlManager::SwipeDistanceCheckMet() {
    return VerticalMovementDistance() > minDistanceForSwipe || HorizontalMovementDistance() > minDistanceForSwipe;
}

bool ControlManager::IsVerticalSwipe() {
    return VerticalMovementDistance() > HorizontalMovementDistance();
}

float ControlManager::VerticalMovementDistance() {
    const Swipe& s = S();
    return std::fabs(s.fingerDownPosition.y - s.fingerUpPosition.y);
}

float ControlManager::HorizontalMovementDistance() {
    const Swipe& s = S();
    return std::fabs(s.fingerDownPosition.x - s.fingerUpPosition.x);
}

}  // namespace arena
