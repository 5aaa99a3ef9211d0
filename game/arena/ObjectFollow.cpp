/*
 * Measures the offset to the first target in Awake and reapplies it on each tick; with a null
 * target the object stays put.
 */
#include "game/arena/ObjectFollow.h"

#include "platform/core/GameObject.h"

namespace arena {

void ObjectFollow::Awake() {
    thisTransform = Owner();
    if (target != nullptr) {
        offset = thisTransform->Position() - target->Position();
    }
}

void ObjectFollow::UpdateTarget(GameObject* newTarget) {
    target = newTarget;
}

void ObjectFollow::Update() {
    if (target != nullptr) {
        thisTransform->SetPosition(target->Position() + offset);
    }
}

}  // namespace arena
