#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/anim/Ease.h"

namespace arena {

// A one-off blend of a value over a time, stepped by its owner (a component's
// frame tick), for small interface motions that need no animator.
class Tween {
public:
    Tween() = default;
    static Tween Float(float from, float to, float duration, std::function<void(float)> setter,
                       Ease ease = Ease::Linear);
    static Tween Vec3(glm::vec3 from, glm::vec3 to, float duration,
                      std::function<void(const glm::vec3&)> setter, Ease ease = Ease::Linear);
    static Tween Color(glm::vec4 from, glm::vec4 to, float duration,
                       std::function<void(const glm::vec4&)> setter, Ease ease = Ease::Linear);

    // Moves on by seconds and applies the value; returns true while it still runs.
    bool Step(float seconds);
    // Jumps to the end value.
    void Finish();
    bool Done() const { return !apply_ || elapsed_ >= duration_; }
    float Progress() const;

private:
    // One tween between two values of any type the setter takes.
    template <class T, class Setter>
    static Tween Between(T from, T to, float duration, Setter setter, Ease ease);

    std::function<void(float)> apply_;  // takes the eased fraction
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    Ease ease_ = Ease::Linear;
};

}  // namespace arena
