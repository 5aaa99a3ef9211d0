/*
 * Turns a queued swipe into four touch calls, one for each Step, with a single waiting slot that a
 * later Start overwrites.
 */
#include "platform/app/KeySwipes.h"

#include "platform/input/PointerTouches.h"

namespace arena {

void KeySwipes::Start(const glm::vec2& centre, const glm::vec2& direction) {
    nextCentre_ = centre;
    // Normalising a zero vector would give NaN positions, so no direction means up.
    nextDirection_ = glm::length(direction) > 0.0f ? glm::normalize(direction) : glm::vec2(0.0f, 1.0f);
    pending_ = true;
}

void KeySwipes::Step(PointerTouches& touches) {
    if (step_ == 0 && !pending_) {
        return;
    }
    if (step_ == 0) {
        centre_ = nextCentre_;
        direction_ = nextDirection_;
        pending_ = false;
    }
    // Down, halfway, all the way, up: the stroke is recognised on its first move past 20 pixels.
    switch (step_) {
        case 0:
            touches.Down(kFingerId, centre_);
            break;
        case 1:
            // From (100, 200) towards (1, 0), the moves reach (130, 200), then (160, 200).
            touches.Move(kFingerId, centre_ + direction_ * (Length() * 0.5f));
            break;
        case 2:
            touches.Move(kFingerId, centre_ + direction_ * Length());
            break;
        default:
            touches.Up(kFingerId, centre_ + direction_ * Length());
            // A waiting stroke begins on the next Step.
            step_ = 0;
            return;
    }
    step_++;
}

}  // namespace arena
