#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace arena {

class PhysicsWorld;
class Rigidbody;

// A collision volume on an object: solid (bodies rest on it and push against
// it) or a trigger (it pushes nothing and reports entries through
// OnTriggerEnter). A collider moves with the nearest Rigidbody on its object or
// a parent; without one it is static and follows its object's placement when
// game code moves the object. It takes the object's tag, physics layer and
// lossy scale. Switching the component off (or its object inactive) takes it
// out of the simulation; switching it on puts it back.
//
// The volume is owned by the collider; the PhysicsWorld of the runtime only
// refers to it while the collider is on.
class Collider : public Component {
public:
    ~Collider() override;

    // Triggers report entries and stop nothing. May be switched at any time.
    void SetIsTrigger(bool trigger);
    // The volume's centre relative to the object's origin, in the object's local units.
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    // The owner's tag (a trigger handler reads the other collider's tag) and physics layer.
    const std::string& Tag() const;
    int Layer() const;
    // The body this collider moves with, or null for a static collider. Resolved when it switches
    // on.
    Rigidbody* AttachedRigidbody() const { return attached_; }
    // True while the volume takes part in the simulation.
    bool InWorld() const { return inWorld_; }
    // A sweeping trigger ball reports no entries with the world's static trigger balls as the
    // steps go; the world works them out when asked (PhysicsWorld::SweptEntries). Set it before
    // the collider switches on.
    bool Sweeps() const { return sweeping_; }
    void SetSweeps(bool sweeps) { sweeping_ = sweeps; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();
    // A fresh Bullet shape for this volume; solid shapes keep contacts up to contactDistance.
    virtual std::unique_ptr<btCollisionShape> MakeShape(bool solid,
                                                        float contactDistance) const = 0;
    // Sizes shape for the lossy scale of the object.
    virtual void FitShape(btCollisionShape& shape, const glm::vec3& scale) const = 0;
    // Half the box's edges at this scale; boxes only (the floor's flat tops are boxes).
    virtual bool HalfExtents(const glm::vec3& scale, glm::vec3* half) const;
    // Subclasses call this after their size changed.
    void SizeChanged();

private:
    friend class PhysicsWorld;
    friend class TransformWatch;
    friend class TriggerTracker;
    friend class FloorGrid;
    friend class TriggerGrid;
    friend class WideTriggers;
    friend class TriggerSweeps;
    friend class TriggerBoxes;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* attached_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static colliders and triggers riding on a body
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    bool sweeping_ = false;
    bool registered_ = false;  // between OnEnable and OnDisable, with a world
    bool inWorld_ = false;     // its volume takes part: in Bullet, a grid or the trigger boxes
    bool shapeIsSolid_ = false;
    uint32_t id_ = 0;        // stable order of trigger reports; 0 until first registered
    int filteredLayer_ = 0;  // the layer its broadphase filter was built from
    glm::vec3 fittedScale_{0.0f};
    glm::vec3 fittedHalf_{0.0f};  // a box's half edges at fittedScale_
    bool hasHalf_ = false;        // a box: fittedHalf_ holds
    glm::vec3 relativePosition_{0.0f};  // placement inside the attached body's frame
    glm::quat relativeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // GameObject::LatestPlacementStamp() when the two above were set (0: to be placed afresh).
    uint64_t placedOnBodyAt_ = 0;
    int watchSlot_ = -1;  // index among the watched static colliders
    int watchNode_ = -1;
    Collider* nextOnNode_ = nullptr;
    int floorSlot_ = -1;         // index among the floor's flat boxes
    bool onFloor_ = false;       // its volume is the floor grid's box (then not in Bullet)
    int gridSlot_ = -1;          // index among the trigger grid's balls (then not in Bullet)
    bool dormant_ = false;       // a trigger on a body kept out of Bullet: nothing there it meets
    int boxSlot_ = -1;           // index among the static trigger boxes met directly (then not in Bullet)
    glm::vec3 boundsMin_{0.0f};  // the loose bounds the broadphase has for a static volume
    glm::vec3 boundsMax_{0.0f};
    glm::vec3 lastMin_{0.0f};  // its exact lower corner when the loose bounds were last set
};

}  // namespace arena
