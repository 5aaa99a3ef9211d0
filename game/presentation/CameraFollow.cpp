#include "game/presentation/CameraFollow.h"

#include <algorithm>

#include "game/arena/SmoothDamp.h"

namespace arena {

glm::vec3 CameraFollow::Step(const glm::vec3& current, const glm::vec3& targetPosition, float dt) {
    glm::vec3 goal = targetPosition + followOffset;
    goal.y = std::clamp(targetPosition.y, lowestTarget, std::max(lowestTarget, highestTarget)) + followOffset.y;
    // Each axis has its own lag: the height may trail more softly than the sideways follow.
    return glm::vec3(SmoothDamp::Step(current.x, goal.x, velocity_.x, xDamping, dt),
                     SmoothDamp::Step(current.y, goal.y, velocity_.y, yDamping, dt),
                     SmoothDamp::Step(current.z, goal.z, velocity_.z, zDamping, dt));
}

}  // namespace arena
