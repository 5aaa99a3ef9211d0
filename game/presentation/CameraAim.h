#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace arena {

// The aim part of a virtual camera: turns the camera towards the look-at
// target, led by the target's smoothed velocity times lookaheadTime. Yaw and
// pitch approach their goals with their own smoothing times; a target within
// the dead zone (a width as a fraction of the picture) leaves the yaw alone.
class CameraAim : public Component {
public:
    float horizontalDamping = 0.0f;
    float verticalDamping = 0.0f;
    float deadZoneWidth = 0.0f;
    float lookaheadTime = 0.0f;
    float lookaheadSmoothing = 0.0f;

    // The camera's next rotation from where it stands, given where the target is now, over dt seconds.
    glm::quat Step(const glm::vec3& cameraPosition, const glm::quat& current, const glm::vec3& targetPosition,
                   float dt, float horizontalFovDegrees);
    // The point aimed at in the last step (target plus look-ahead).
    const glm::vec3& AimPoint() const { return aimPoint_; }
    // Forgets the target's motion and the turning speed (after a jump to a new place).
    void ResetState();

private:
    glm::vec3 lastTarget_{0.0f};
    glm::vec3 smoothedVelocity_{0.0f};
    glm::vec3 velocityState_{0.0f};
    glm::vec3 aimPoint_{0.0f};
    float yawVelocity_ = 0.0f;
    float pitchVelocity_ = 0.0f;
    bool hasLast_ = false;
};

}  // namespace arena
