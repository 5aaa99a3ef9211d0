#pragma once

#include <glm/glm.hpp>

namespace arena {

// The critically damped approach of a value to a target that the bodies,
// tiles and camera use everywhere. The caller keeps the velocity state; no
// speed limit. An approach that would pass the target lands on it instead.
class SmoothDamp {
public:
    // One step of the approach of current to target over dt seconds with smoothing time smoothTime.
    static float Step(float current, float target, float& velocity, float smoothTime, float dt);
    // The same on a 3-vector with one vector velocity state; overshoot is judged on the whole vector.
    static glm::vec3 Step(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                          float smoothTime, float dt);
};

}  // namespace arena
