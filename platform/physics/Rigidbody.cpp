/*
 * Keeps a body's settings in the component, so they can be set before any Bullet body exists, and
 * passes changes on to the world or the Bullet body. The world is looked up on enabling; disabling
 * unregisters the body there and destruction releases it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {

Rigidbody::Rigidbody() {
    solids_.reserve(4);
    triggers_.reserve(4);
}

Rigidbody::~Rigidbody() {
    if (world_ != nullptr && body_ != nullptr) {
        world_->ReleaseBody(this);
    }
}

glm::vec3 Rigidbody::Velocity() const {
    if (isKinematic_) {
        return glm::vec3(0.0f);
    }
    // Bullet's value comes first because the simulation changes it; velocity_ is only what was
    // last stored here.
    return body_ != nullptr ? bullet::ToGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (isKinematic_) {
        return;
    }
    velocity_ = velocity;
    if (body_ != nullptr) {
        body_->setLinearVelocity(bullet::ToBt(velocity));
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) {
        return;
    }
    isKinematic_ = kinematic;
    // Both directions start from rest: the stored velocity goes here, and false tells the world
    // not to keep the body's.
    velocity_ = glm::vec3(0.0f);
    if (world_ != nullptr) {
        world_->BodyFlagsChanged(this, false);
    }
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) {
        return;
    }
    useGravity_ = use;
    if (world_ != nullptr) {
        world_->BodyFlagsChanged(this, true);
    }
}

void Rigidbody::SetMass(float mass) {
    // Bullet takes mass 0 for a static body, so 0 or -5 becomes 0.001; NaN and infinity become 1.
    mass_ = std::isfinite(mass) ? std::max(0.001f, mass) : 1.0f;
    if (world_ != nullptr) {
        world_->BodyFlagsChanged(this, true);
    }
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    moveTarget_ = position;
    hasMove_ = true;
}

glm::vec3 Rigidbody::Position() const {
    // A Bullet body outside the simulation may hold an old place, so the object's own position
    // answers then.
    if (body_ != nullptr && live_) {
        return bullet::ToGlm(body_->getWorldTransform().getOrigin());
    }
    return Owner()->Position();
}

void Rigidbody::OnEnable() {
    if (world_ == nullptr) {
        world_ = PhysicsWorld::Current();
    }
    if (world_ != nullptr) {
        world_->RegisterBody(this);
    }
}

void Rigidbody::OnDisable() {
    if (world_ != nullptr) {
        world_->UnregisterBody(this);
    }
}

void Rigidbody::OnDestroy() {
    if (world_ != nullptr) {
        world_->ReleaseBody(this);
    }
}

}  // namespace arena
