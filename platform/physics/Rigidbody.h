#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace arena {

class Collider;
class PhysicsWorld;

// A simulated body. Its shape is made of the solid colliders on its object and
// on children that have no body of their own (they all take the layer of the
// body's object); its triggers ride along, each on its own object's layer. After
// every physics step the simulated position is written to the object; when
// game code moves the object itself, the body jumps there (keeping its
// velocity). A kinematic body is not simulated: it follows its object.
//
// Arena bodies slide: rotation is locked, friction and damping are zero and the
// body never falls asleep, so a velocity set in a physics tick always holds.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Linear velocity in units per second. Ignored while kinematic.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Kinematic bodies stay where their object is put; switching back resumes the simulation from
    // rest.
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Whether the world's gravity pulls the body (on by default).
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Mass in kilograms (1 by default, at least 0.001); matters only in pushes between bodies.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Puts the body at position at the next physics step. A kinematic body gets the velocity
    // of that move for the step, so it pushes what it meets.
    void MovePosition(const glm::vec3& position);
    // The simulated position (the object's position after the last step).
    glm::vec3 Position() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class TriggerTracker;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;  // the shape of a body with no solid collider
    std::vector<Collider*> solids_;            // in the order of the compound's children
    std::vector<Collider*> triggers_;
    glm::vec3 velocity_{0.0f};  // kept while there is no Bullet body
    glm::vec3 moveTarget_{0.0f};
    glm::vec3 pushOut_{0.0f};  // how far the floor pushes it out this step, after it moved
    glm::vec3 seenPosition_{0.0f};  // the object's placement as last written or read
    glm::quat seenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 seenScale_{1.0f};
    // GameObject::LatestPlacementStamp() when the seen placement was read from the object's chain
    // (0: never), and the object's stamp from the body's own write-back: while nothing in the chain
    // was set later, the placement read then holds.
    uint64_t seenAt_ = 0;
    uint64_t wroteAt_ = 0;
    float mass_ = 1.0f;
    uint32_t id_ = 0;
    int filteredLayer_ = 0;
    int countedLayer_ = -1;  // the layer it is counted on as a solid in Bullet, or -1
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool live_ = false;    // in the Bullet world
    bool direct_ = false;  // the shape is its single solid collider's own
    bool hasMove_ = false;
    bool movedThisStep_ = false;  // a kinematic move to write back after the step
    bool released_ = false;       // being destroyed: colliders no longer attach to it
};

}  // namespace arena
