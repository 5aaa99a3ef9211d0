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
    // A new target starts a fresh approach: the old target's motion must not carry over.
    if (Follow != lastFollow_ && body_ != nullptr) {
        body_->ResetState();
    }
    if (LookAt != lastLookAt_ && aim_ != nullptr) {
        aim_->ResetState();
    }
    lastFollow_ = Follow;
    lastLookAt_ = LookAt;
    if (Follow != nullptr && body_ != nullptr) {
        Owner()->SetPosition(body_->Step(Owner()->Position(), Follow->Position(), dt));
    }
    if (LookAt != nullptr && aim_ != nullptr) {
        const float halfVertical = glm::radians(fieldOfView) * 0.5f;
        const float horizontalFov = glm::degrees(2.0f * std::atan(std::tan(halfVertical) * aspect));
        Owner()->SetRotation(aim_->Step(Owner()->Position(), Owner()->Rotation(), LookAt->Position(), dt, horizontalFov));
    }
}

}  // namespace arena
