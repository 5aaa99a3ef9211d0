/*
 * Turns the state of the live virtual camera into what the real camera shows, in a fixed order:
 * the virtual camera advances first, the impulse offsets are summed at the current game time, and
 * then the placement is copied.
 */
#include "game/presentation/CameraBrain.h"

#include "game/presentation/CameraImpulseSource.h"
#include "game/presentation/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"

namespace arena {

void CameraBrain::Awake() {
    camera_ = Owner()->GetComponent<Camera>();
}

void CameraBrain::LateUpdate() {
    if (liveCamera == nullptr) {
        return;
    }
    // Converted before dividing: 1080 / 1920 in integers would be 0 instead of 0.5625.
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    liveCamera->UpdateRig(Time::DeltaTime(), aspect);
    // Rebuilt from zero each frame, so a finished shake leaves no offset behind.
    shake_ = glm::vec3(0.0f);
    const double now = Time::Now();
    for (const CameraImpulseSource* source : impulses) {
        if (source != nullptr) {
            shake_ += source->OffsetAt(now);
        }
    }
    const GameObject* rig = liveCamera->Owner();
    Owner()->SetPosition(rig->Position() + shake_);
    Owner()->SetRotation(rig->Rotation());
    if (camera_ != nullptr) {
        camera_->SetFieldOfView(liveCamera->ActiveFieldOfView());
    }
}

}  // namespace arena
