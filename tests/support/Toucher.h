#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"

namespace arena::test {

// A collider tagged like a player's body ("0".."6"), for handing straight to an
// OnTriggerEnter: switched off, so the physics world never sees it.
inline Collider* Toucher(const std::string& tag) {
    GameObject* object = GameObject::Create("Toucher " + tag);
    object->SetTag(tag);
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetEnabled(false);
    return sphere;
}

}  // namespace arena::test
