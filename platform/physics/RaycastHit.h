#pragma once

#include <glm/glm.hpp>

namespace arena {

class Collider;

// What a ray cast found: the collider (owned by its object), where and at what distance.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace arena
