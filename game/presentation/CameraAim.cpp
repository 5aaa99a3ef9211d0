#include "game/presentation/CameraAim.h"

#include <cmath>

#include "game/arena/SmoothDamp.h"

namespace arena {

namespace {

// Faster than anything that runs or falls in the arena: a respawn jump, not motion to look ahead of.
constexpr float kTeleportSpeed = 200.0f;

}  // namespace

void CameraAim::ResetState() {
    hasLast_ = false;
    smoothedVelocity_ = glm::vec3(0.0f);
    velocityState_ = glm::vec3(0.0f);
    slide_ = glm::vec3(0.0f);
    slideGoal_ = glm::vec3(0.0f);
    slideVelocityX_ = 0.0f;
    slideVelocityZ_ = 0.0f;
}

glm::quat CameraAim::Orientation() const {
    return glm::angleAxis(glm::radians(pitch), glm::vec3(1.0f, 0.0f, 0.0f));
}

glm::vec3 CameraAim::Step(const glm::vec3& targetPosition, float dt, float widthAtTarget) {
    // Only the motion over the floor leads the picture: a jump must not bob it.
    glm::vec3 rawVelocity(0.0f);
    if (hasLast_ && dt > 0.0f) {
        rawVelocity = (targetPosition - lastTarget_) / dt;
        rawVelocity.y = 0.0f;
        if (glm::length(rawVelocity) > kTeleportSpeed) {
            rawVelocity = glm::vec3(0.0f);
            smoothedVelocity_ = glm::vec3(0.0f);
            velocityState_ = glm::vec3(0.0f);
        }
    }
    lastTarget_ = targetPosition;
    hasLast_ = true;
    if (dt > 0.0f) {
        smoothedVelocity_ = SmoothDamp::Step(smoothedVelocity_, rawVelocity, velocityState_, lookaheadSmoothing, dt);
    }
    const glm::vec3 lead = smoothedVelocity_ * lookaheadTime;
    aimPoint_ = targetPosition + lead;

    const float zone = deadZoneWidth * widthAtTarget;
    if (glm::length(lead - slideGoal_) > zone) {
        slideGoal_ = lead;
    }
    if (dt > 0.0f) {
        slide_.x = SmoothDamp::Step(slide_.x, slideGoal_.x, slideVelocityX_, horizontalDamping, dt);
        slide_.z = SmoothDamp::Step(slide_.z, slideGoal_.z, slideVelocityZ_, verticalDamping, dt);
    }
    slide_.y = 0.0f;
    return slide_;
}

}  // namespace arena
