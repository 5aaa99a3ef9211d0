/*
 * Measures the offset to the scene's target once, then copies target position plus offset on each
 * tick while it is enabled.
 */
#include "game/arena/King.h"

#include "game/shell/StaticValues.h"
#include "platform/core/GameObject.h"

namespace arena {

void King::Awake() {
    thisTransform = Owner();
    if (target != nullptr) {
        offset = thisTransform->Position() - target->Position();
    }
    // Parking moves the object, so it has to come after the offset is measured.
    StopFollow();
}

void King::StopFollow() {
    SetEnabled(false);
    thisTransform->SetPosition(StaticValues::resetPos);
}

void King::UpdateTarget(GameObject* newTarget) {
    target = newTarget;
    SetEnabled(true);
}

void King::Update() {
    if (target != nullptr) {
        thisTransform->SetPosition(target->Position() + offset);
    }
}

}  // namespace arena
