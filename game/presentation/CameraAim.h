#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace arena {

// The aim part of a virtual camera. The match camera never turns: a swipe up
// must mean the same on screen all match long, so its orientation is fixed
// (pitch degrees down from the horizon, looking along world +Z). It aims by
// framing instead: it slides the camera along the floor so that the point the
// target will reach in lookaheadTime seconds (its smoothed floor velocity
// times that time) takes the target's place in the picture, and the body sits
// back from the middle, opposite its heading. The slide approaches its goal
// with horizontalDamping across the picture (world X) and verticalDamping up
// and down it (world Z); a change of the goal smaller than the dead zone (a
// fraction of the picture's width at the target) leaves the slide alone.
class CameraAim : public Component {
public:
    float horizontalDamping = 0.0f;
    float verticalDamping = 0.0f;
    float deadZoneWidth = 0.0f;
    float lookaheadTime = 0.0f;
    float lookaheadSmoothing = 0.0f;
    float pitch = 55.0f;  // degrees down from the horizon; fixed for the whole match

    // The camera's fixed orientation.
    glm::quat Orientation() const;
    // Advances the slide by dt seconds, given where the target is now; returns the slide (world units, y 0).
    // widthAtTarget is the picture's width in world units at the target's distance (for the dead zone).
    glm::vec3 Step(const glm::vec3& targetPosition, float dt, float widthAtTarget);
    // The slide of the last step.
    const glm::vec3& Slide() const { return slide_; }
    // The point aimed at in the last step (target plus look-ahead on the floor).
    const glm::vec3& AimPoint() const { return aimPoint_; }
    // Forgets the target's motion and the slide's speed (after a jump to a new place).
    void ResetState();

private:
    glm::vec3 lastTarget_{0.0f};
    glm::vec3 smoothedVelocity_{0.0f};
    glm::vec3 velocityState_{0.0f};
    glm::vec3 aimPoint_{0.0f};
    glm::vec3 slide_{0.0f};
    glm::vec3 slideGoal_{0.0f};
    float slideVelocityX_ = 0.0f;
    float slideVelocityZ_ = 0.0f;
    bool hasLast_ = false;
};

}  // namespace arena
