/*
 * Ties a volume to its world: enabling registers it, disabling unregisters it, and destruction
 * releases it. Changes of size or centre reach the world only while the collider is registered;
 * otherwise they are just stored in its fields.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/LogOnce.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_ != nullptr && (inWorld_ || registered_)) {
        world_->ReleaseCollider(this);
    }
}

// The kind changes only while the collider is unregistered, so the world does not see it switch in
// place. A collider that was off stays off.
void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) {
        return;
    }
    // Out of the world under its old kind, back in under the new one.
    const bool wasRegistered = registered_;
    if (wasRegistered) {
        world_->UnregisterCollider(this);
    }
    isTrigger_ = trigger;
    if (wasRegistered) {
        world_->ReregisterCollider(this);
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    if (registered_) {
        world_->ColliderSizeChanged(this);
    }
}

const std::string& Collider::Tag() const {
    return Owner()->Tag();
}

int Collider::Layer() const {
    return Owner()->Layer();
}

// The answer for shapes that are not boxes: half is left untouched, so callers must check the
// result before reading it.
bool Collider::HalfExtents(const glm::vec3&, glm::vec3*) const {
    return false;
}

void Collider::SizeChanged() {
    if (registered_) {
        world_->ColliderSizeChanged(this);
    }
}

void Collider::OnEnable() {
    // The world is looked up once and kept for later switches; with none found, the next enable
    // tries again.
    if (world_ == nullptr) {
        world_ = PhysicsWorld::Current();
    }
    if (world_ == nullptr) {
        static LogOnce noWorld;
        noWorld.Line("PHYSICS no PhysicsWorld in this runtime: colliders stay out of play");
        return;
    }
    world_->RegisterCollider(this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) {
        world_->UnregisterCollider(this);
    }
}

void Collider::OnDestroy() {
    if (world_ != nullptr) {
        world_->ReleaseCollider(this);
    }
}

}  // namespace arena
