/*
 * Blends a value over time: the typed factories share one template that hides the value type
 * behind a function of the eased fraction, and each step adds time, eases the progress and calls
 * that function.
 */
#include "platform/anim/Tween.h"

#include <algorithm>

namespace arena {

template <class T, class Setter>
Tween Tween::Between(T from, T to, float duration, Setter setter, Ease ease) {
    Tween t;
    t.duration_ = std::max(0.0f, duration);
    t.ease_ = ease;
    // The end values and setter are captured by value, so whatever the setter refers to must
    // outlive the tween.
    t.apply_ = [from, to, setter = std::move(setter)](float f) {
        if (setter) {
            setter(from + (to - from) * f);
        }
    };
    return t;
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> setter,
                   Ease ease) {
    return Between(from, to, duration, std::move(setter), ease);
}

Tween Tween::Vec3(glm::vec3 from, glm::vec3 to, float duration,
                  std::function<void(const glm::vec3&)> setter, Ease ease) {
    return Between(from, to, duration, std::move(setter), ease);
}

Tween Tween::Color(glm::vec4 from, glm::vec4 to, float duration,
                   std::function<void(const glm::vec4&)> setter, Ease ease) {
    return Between(from, to, duration, std::move(setter), ease);
}

float Tween::Progress() const {
    // A zero duration counts as complete, which also avoids dividing by 0.
    return duration_ > 0.0f ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
}

bool Tween::Step(float seconds) {
    if (!apply_) {
        return false;
    }
    elapsed_ = std::min(duration_, elapsed_ + std::max(0.0f, seconds));
    // Stepping a finished tween applies the end value again.
    apply_(ApplyEase(ease_, Progress()));
    return elapsed_ < duration_;
}

void Tween::Finish() {
    Step(duration_);
}

}  // namespace arena
