#include "game/presentation/CameraAim.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "game/arena/SmoothDamp.h"

namespace arena {

namespace {

// Faster than anything that runs or falls in the arena: a respawn jump, not motion to look ahead of.
constexpr float kTeleportSpeed = 200.0f;

float WrapAngle(float radians) {
    const float twoPi = glm::two_pi<float>();
    radians = std::fmod(radians + glm::pi<float>(), twoPi);
    if (radians < 0.0f) {
        radians += twoPi;
    }
    return radians - glm::pi<float>();
}

// Yaw about world up and pitch down from the horizon of the view direction (+z of the camera).
void Angles(const glm::vec3& forward, float fallbackYaw, float& yaw, float& pitch) {
    const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    yaw = flat > 1e-5f ? std::atan2(forward.x, forward.z) : fallbackYaw;
    pitch = std::atan2(-forward.y, flat);
}

}  // namespace

void CameraAim::ResetState() {
    hasLast_ = false;
    smoothedVelocity_ = glm::vec3(0.0f);
    velocityState_ = glm::vec3(0.0f);
    yawVelocity_ = 0.0f;
    pitchVelocity_ = 0.0f;
}

glm::quat CameraAim::Step(const glm::vec3& cameraPosition, const glm::quat& current,
                          const glm::vec3& targetPosition, float dt, float horizontalFovDegrees) {
    glm::vec3 rawVelocity(0.0f);
    if (hasLast_ && dt > 0.0f) {
        rawVelocity = (targetPosition - lastTarget_) / dt;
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
    aimPoint_ = targetPosition + smoothedVelocity_ * lookaheadTime;

    float yaw = 0.0f;
    float pitch = 0.0f;
    Angles(current * glm::vec3(0.0f, 0.0f, 1.0f), 0.0f, yaw, pitch);
    float goalYaw = yaw;
    float goalPitch = pitch;
    const glm::vec3 toAim = aimPoint_ - cameraPosition;
    if (glm::length(toAim) > 1e-5f) {
        Angles(glm::normalize(toAim), yaw, goalYaw, goalPitch);
    }

    // Inside the dead zone the target may drift sideways without turning the camera;
    // past it the camera turns only far enough to bring it back to the zone's edge.
    const float halfZone = 0.5f * deadZoneWidth * glm::radians(horizontalFovDegrees);
    const float error = WrapAngle(goalYaw - yaw);
    float yawTarget = yaw;
    if (std::fabs(error) > halfZone) {
        yawTarget = yaw + error - std::copysign(halfZone, error);
    }
    yaw = SmoothDamp::Step(yaw, yawTarget, yawVelocity_, horizontalDamping, dt);
    pitch = SmoothDamp::Step(pitch, goalPitch, pitchVelocity_, verticalDamping, dt);
    return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)) * glm::angleAxis(pitch, glm::vec3(1.0f, 0.0f, 0.0f));
}

}  // namespace arena
