#include "game/arena/ControlManager.h"

#include <cmath>
#include <string>

#include "game/arena/PlayerMove.h"
#include "game/shell/StaticValues.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace arena {

// Static state outlives a scene: a fresh arena must not inherit the last swipe.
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

void ControlManager::ResetState() {
    input = glm::vec2(0.0f);
    fingerDownPosition = glm::vec2(0.0f);
    fingerUpPosition = glm::vec2(0.0f);
    direction = SwipeDirection::Up;
    touch = Touch{};
    badFinger = -1;
}

glm::vec2 ControlManager::GetInput() {
    const int count = Input::TouchCount();
    if (count == 0) {
        input = glm::vec2(0.0f);
    }
    for (int i = 0; i < count; ++i) {
        touch = Input::GetTouch(i);
        if (!Usable(touch)) {
            continue;
        }
        if (touch.phase == TouchPhase::Began) {
            fingerUpPosition = touch.position;
            fingerDownPosition = touch.position;
        }
        if (touch.phase == TouchPhase::Moved) {
            fingerDownPosition = touch.position;
            DetectSwipe();
        }
    }
    return input;
}

void ControlManager::DetectSwipe() {
    if (!SwipeDistanceCheckMet()) {
        input = glm::vec2(0.0f);
        return;
    }
    if (IsVerticalSwipe()) {
        input.x = 0.0f;
        direction = (fingerDownPosition.y - fingerUpPosition.y > 0.0f) ? SwipeDirection::Up : SwipeDirection::Down;
    } else {
        input.y = 0.0f;
        direction = (fingerDownPosition.x - fingerUpPosition.x > 0.0f) ? SwipeDirection::Right : SwipeDirection::Left;
    }
    fingerUpPosition = fingerDownPosition;
    switch (direction) {
        case SwipeDirection::Left:
            input.x = -StaticValues::player_move;
            break;
        case SwipeDirection::Right:
            input.x = StaticValues::player_move;
            break;
        case SwipeDirection::Up:
            input.y = StaticValues::player_move;
            break;
        case SwipeDirection::Down:
            input.y = -StaticValues::player_move;
            break;
    }
}

// A device that reports a position that is not a number must not steer the
// body anywhere; one line per finger that goes bad, not one per frame.
bool ControlManager::Usable(const Touch& candidate) {
    if (std::isfinite(candidate.position.x) && std::isfinite(candidate.position.y)) {
        if (candidate.fingerId == badFinger) {
            badFinger = -1;
        }
        return true;
    }
    if (candidate.fingerId != badFinger) {
        badFinger = candidate.fingerId;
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
    return std::fabs(fingerDownPosition.y - fingerUpPosition.y);
}

float ControlManager::HorizontalMovementDistance() {
    return std::fabs(fingerDownPosition.x - fingerUpPosition.x);
}

}  // namespace arena
