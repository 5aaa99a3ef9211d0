/*
 * Moves a camera object in two stages per UpdateRig call: the follow part steps followPosition_
 * towards its target, then the aim part adds a slide and sets the rotation. Target changes are
 * detected by comparing with the pointers seen in the previous call.
 */
#include "game/presentation/VirtualCamera.h"

#include <cmath>

#include "game/presentation/CameraAim.h"
#include "game/presentation/CameraFollow.h"
#include "platform/core/GameObject.h"

namespace arena {

void VirtualCamera::Awake() {
    body_ = Owner()->GetComponent<CameraFollow>();
    aim_ = Owner()->GetComponent<CameraAim>();
}

void VirtualCamera::UpdateRig(float dt, float aspect) {
    if (body_ == nullptr || aim_ == nullptr) {
        Awake();
    }
    // A new target starts a fresh approach from where the camera is: the old
    // target's motion must not carry over.
    if (Follow != lastFollow_) {
        followPosition_ = Owner()->Position();
        if (body_ != nullptr) {
            body_->ResetState();
        }
    }
    if (LookAt != lastLookAt_ && aim_ != nullptr) {
        aim_->ResetState();
    }
    lastFollow_ = Follow;
    lastLookAt_ = LookAt;
    if (Follow != nullptr && body_ != nullptr) {
        // Steps from the stored position, not the object's, so the aim's slide is not fed back
        // into the follow motion.
        followPosition_ = body_->Step(followPosition_, OverFloor(Follow->Position()), dt);
        Owner()->SetPosition(followPosition_);
    }
    if (LookAt != nullptr && aim_ != nullptr) {
        const float halfVertical = glm::radians(fieldOfView) * 0.5f;
        const glm::vec3 lookAt = OverFloor(LookAt->Position());
        const float distance = glm::length(lookAt - Owner()->Position());
        // Width of the view at the target's distance: at 60 degrees, distance 10 and aspect 0.5 it
        // is 2 * 10 * 0.577 * 0.5, about 5.8.
        const float width = 2.0f * distance * std::tan(halfVertical) * aspect;
        const glm::vec3 slide = aim_->Step(lookAt, dt, width);
        Owner()->SetPosition(Owner()->Position() + slide);
        Owner()->SetRotation(aim_->Orientation());
    }
}

glm::vec3 VirtualCamera::OverFloor(const glm::vec3& position) const {
    const glm::vec2 out(position.x - floorCentre.x, position.z - floorCentre.y);
    const float distance = glm::length(out);
    if (!holdOverFloor || !(distance > floorReach)) {
        return position;
    }
    // With the centre at 0, 0 and a reach of 10, a target at x 30, z 40 is 50 away and comes back
    // to x 6, z 8; height is kept.
    const glm::vec2 kept = floorCentre + out * (floorReach / distance);
    return {kept.x, position.y, kept.y};
}

}  // namespace arena
