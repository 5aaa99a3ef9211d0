/*
 * Moves a value towards a target by one spring step per call, with the velocity passed back in on
 * the next call. The scalar and vector forms use the same formula and differ in how they detect
 * passing the target.
 */
#include "game/arena/SmoothDamp.h"

#include <algorithm>

namespace arena {

namespace {

// The decay of the critically damped spring over one step, from its Taylor form.
float Decay(float omega, float dt) {
    // Approximates exp(-x): for x = 1 the denominator is 2.715 and the result about 0.368.
    const float x = omega * dt;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SmoothDamp::Step(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower bound keeps omega finite when smoothTime is 0.
    const float omega = 2.0f / std::max(smoothTime, 0.0001f);
    const float e = Decay(omega, dt);
    const float d = current - target;
    // k needs the old velocity, so it is computed before velocity is overwritten.
    const float k = (velocity + omega * d) * dt;
    velocity = (velocity - omega * k) * e;
    float result = target + (d + k) * e;
    const bool passed = (target - current > 0.0f) ? (result > target) : (result <= target);
    if (passed) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

glm::vec3 SmoothDamp::Step(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                           float smoothTime, float dt) {
    const float omega = 2.0f / std::max(smoothTime, 0.0001f);
    const float e = Decay(omega, dt);
    const glm::vec3 d = current - target;
    const glm::vec3 k = (velocity + omega * d) * dt;
    velocity = (velocity - omega * k) * e;
    glm::vec3 result = target + (d + k) * e;
    // A positive dot product means the result lies beyond the target as seen from current.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

}  // namespace arena
