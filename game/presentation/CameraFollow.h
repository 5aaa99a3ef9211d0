#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace arena {

// The follow part of a virtual camera: keeps the camera at the follow
// target's position plus followOffset (world axes), approaching it per axis
// with its own smoothing time in seconds (0 jumps at once).
class CameraFollow : public Component {
public:
    glm::vec3 followOffset{0.0f, 15.0f, -7.0f};
    float xDamping = 0.0f;
    float yDamping = 0.0f;
    float zDamping = 0.0f;
    // The follow never goes below this height of the target: a body dropping through the floor
    // must not pull the floor out of the picture before it has fallen out.
    float lowestTarget = -1e9f;
    // Nor above this one: following a big body to the top of its jump would lift the floor
    // ahead of it out of the bottom of the picture.
    float highestTarget = 1e9f;

    // The camera's next position from current, given where the target is now, over dt seconds.
    glm::vec3 Step(const glm::vec3& current, const glm::vec3& targetPosition, float dt);
    // Forgets the approach speed (after a jump to a new place).
    void ResetState() { velocity_ = glm::vec3(0.0f); }

private:
    glm::vec3 velocity_{0.0f};
};

}  // namespace arena
