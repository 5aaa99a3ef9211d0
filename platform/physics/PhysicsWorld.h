#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SweptEntry.h"

class btTransform;

namespace arena {

class Collider;
class Rigidbody;
class GameObject;
class FloorGrid;
struct FloorContact;
class TransformWatch;
class TriggerGrid;
class TriggerBoxes;
class WideTriggers;
class TriggerSweeps;
class TriggerTracker;
struct Placement;

// The 3D physics of a runtime: the collision matrix of layers, the simulation
// step, trigger entries and ray casts. Bullet moves the bodies; the floor's
// upright slabs, the static trigger balls and the trigger boxes are kept out of it, in
// the world's own grids (FloorGrid, TriggerGrid, TriggerBoxes), where bodies
// meet them and rays hit them. The runtime owns it
// (rt.AddSystem(std::make_unique<PhysicsWorld>())); colliders and bodies find
// it when they switch on and are owned by their objects, never by the world.
//
// Every fixed step, after the physics ticks: objects moved by game code carry
// their colliders and bodies along, the world advances one step, bodies write
// their positions back, and every trigger entry that began in the step is
// reported once, in a stable order: to the components of each collider's object
// (and of its body's object) with the other collider as the argument. Reports
// reach components whose enabled flag is clear too, so a component can switch
// itself on in response.
class PhysicsWorld : public EngineSystem {
public:
    // Layers 0 to 30 (an object on any other layer counts as on layer 0); the world keeps the
    // 32nd bit of the filters for itself.
    static constexpr int kLayerCount = 31;
    static constexpr uint32_t kAllLayers = 0x7fffffffu;
    // The layer an object counts as on: its own, or 0 when out of range.
    static int ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }
    // What a layer means, and which layers meet, is the game's to say (its layer table
    // writes the matrix below); the world gives layers no meaning of its own.

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current runtime, or null when it has none.
    static PhysicsWorld* Current();

    // Gravity in units per second squared ((0, -9.81, 0) at first).
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // The collision matrix: whether volumes on these two layers meet (touch or trigger).
    // Every pair meets until told otherwise.
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // The layers that layer meets, as a bit mask (bit n for layer n).
    uint32_t CollisionMask(int layer) const;

    // How far ahead of a touch solid volumes keep contacts (4 units at first): more than the
    // farthest a body moves in one step. Applies to volumes built after the call, so set it
    // before the scene is built.
    void SetContactDistance(float distance);

    // Casts a ray from origin along direction (any length but zero) over at most maxDistance
    // and reports the nearest volume on a layer of layerMask in *hit (when hit is not null).
    // Triggers count unless hitTriggers is false; a volume the ray starts inside is not hit.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, RaycastHit* hit, bool hitTriggers = true);

    // The entries a sweeping trigger (Collider::SetSweeps) made with the static trigger balls
    // since RestartSweep, or since it was first on; each ball once for each place it stood at, in
    // no particular order. A trigger the world had no room to sweep reports its entries as usual
    // and lists none here.
    void SweptEntries(const Collider* trigger, std::vector<SweptEntry>* out);
    // Of those entries, the one whose ball's object stood nearest point (by glm::distance); of two
    // as near, the one reported first. False when there are none.
    bool NearestSwept(const Collider* trigger, const glm::vec3& point, SweptEntry* nearest);
    void RestartSweep(const Collider* trigger);
    // The order of the entry being reported now; outside the reports, of one that would come
    // first in this step.
    EntryOrder ReportingOrder() const { return reporting_ ? reportingOrder_ : EntryOrder{steps_, 0, 0}; }

    void OnPhysicsStep(float step) override;
    void OnObjectDestroyed(GameObject* object) override;

    // Counters for tests and benchmarks.
    long TriggerEntryCount() const { return entriesReported_; }
    int CollisionObjectCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;
    static std::unique_ptr<Bullet> MakeBullet();

    // Colliders.
    void RegisterCollider(Collider* collider);
    void UnregisterCollider(Collider* collider);
    void ReleaseCollider(Collider* collider);
    void ReregisterCollider(Collider* collider);
    void ColliderSizeChanged(Collider* collider);
    void EnsureShape(Collider* collider);
    void AddStatic(Collider* collider);
    void PlaceStatic(Collider* collider, const Placement& owner);
    static void FitShape(Collider* collider, const glm::vec3& scale);
    void StaticMoved(Collider* collider, const Placement& owner);
    void SlabRaised(Collider* collider, const Placement& owner);
    void RefreshStaticBounds(Collider* collider);
    void AddToBullet(Collider* collider, int layer);
    static bool IsGridBall(const Collider* collider);
    static bool IsTriggerBox(const Collider* collider);
    bool RiderMeetsBullet(int layer) const;
    void CountInBullet(int layer, int change);
    void WakeOrRestRiders();
    void IndexBody(Rigidbody* body);
    void RefreshBodyBounds(uint32_t layerMask);
    bool RayOnRiders(const glm::vec3& origin, const glm::vec3& direction, float reach,
                     uint32_t layerMask, RaycastHit* hit) const;
    void PlaceInGrid(Collider* collider);
    // A grid ball's placement ends (taken away or placed again): the sweeps note where it stood.
    void EndInGrid(Collider* collider);
    void RemoveFromBullet(Collider* collider, bool forget);

    // Bodies.
    void RegisterBody(Rigidbody* body);
    void UnregisterBody(Rigidbody* body);
    void ReleaseBody(Rigidbody* body);
    void BodyFlagsChanged(Rigidbody* body, bool keepVelocity);
    void EnsureBody(Rigidbody* body);
    void AdoptColliders(Rigidbody* body);
    void AttachToBody(Rigidbody* body, Collider* collider);
    void DetachFromBody(Rigidbody* body, Collider* collider);
    void BuildBodyShape(Rigidbody* body);
    void ApplyBodyFlags(Rigidbody* body);
    void AddBodyToBullet(Rigidbody* body);
    void RemoveBodyFromBullet(Rigidbody* body, bool forget);
    void RebuildBody(Rigidbody* body);
    int PlaceOnBody(Rigidbody* body, Collider* collider);
    // PlaceOnBody, skipped while nothing between the collider's object and the body's was set
    // since the last placement and the body kept its scale.
    int KeepOnBody(Rigidbody* body, Collider* collider, bool rescaled);
    static Rigidbody* BodyFor(const Collider* collider);
    void AddRider(Rigidbody* body, Collider* trigger);
    void MoveRiders(Rigidbody* body, bool rescaled);

    // The step.
    void SyncFromScene();
    void SyncBody(Rigidbody* body);
    void WriteBack(Rigidbody* body);
    void MeetGrid();
    void MeetGrid(Collider* mover, const btTransform& at, int layer);
    void MeetFloor(Collider* trigger, const btTransform& at, int layer, const glm::vec3& low,
                   const glm::vec3& high);
    void MeetBoxes(Collider* mover, const btTransform& at, int layer);
    // Bodies against the floor grid's boxes, between Bullet's solver and its integration.
    static void MeetFloor(void* world, float step);
    void MeetFloor(float step);
    int FloorContactsOf(const Collider* solid, const btTransform& at, float travel, int layer,
                        uint32_t mask, FloorContact* out, int capacity);
    void PushOut(Rigidbody* body);
    void FollowFlatness(Collider* collider);
    void CountOnFloor(int layer, int change);
    bool MeetsFloor(int layer) const;
    void DispatchEntries();
    void Notify(Collider* self, Collider* other);
    // gridSlot: the slot of the trigger grid's ball the collider was, just taken away (or -1).
    void ForgetOverlaps(uint32_t colliderId, int gridSlot = -1);
    static void Deliver(GameObject* object, Collider* other);
    int GroupOf(int layer, bool moving) const;
    int MaskOf(int layer) const;
    void RefilterAll();
    void Refilter(Collider* collider);
    static constexpr int kMostFloorContacts = 64;

    std::unique_ptr<Bullet> bt_;
    std::unique_ptr<TransformWatch> watch_;
    std::unique_ptr<TriggerTracker> tracker_;
    std::unique_ptr<WideTriggers> wide_;  // the wide sensors' overlaps, kept between steps
    std::unique_ptr<FloorGrid> floor_;
    std::unique_ptr<TriggerGrid> grid_;  // static trigger balls, kept out of Bullet
    std::unique_ptr<TriggerBoxes> boxes_;  // static trigger boxes, kept out of Bullet
    std::unique_ptr<TriggerSweeps> sweeps_;  // the sweeping triggers' paths, over grid_
    std::vector<Rigidbody*> bodies_;  // live bodies, in the order they switched on
    std::vector<Collider*> scratch_;
    std::vector<FloorContact> contacts_;
    int floorCount_ = 0;  // boxes in the simulation that the floor grid holds
    int onFloor_[32] = {};  // per layer
    uint32_t floorLayers_ = 0;
    uint32_t masks_[kLayerCount];
    float contactDistance_ = 4.0f;
    uint32_t nextId_ = 1;
    long steps_ = 0;
    long entriesReported_ = 0;
    bool met_ = false;        // this step's overlaps have been measured
    bool reporting_ = false;  // in DispatchEntries
    EntryOrder reportingOrder_;
    bool refilter_ = false;  // the matrix changed since the volumes were filtered
    // Triggers riding on bodies stay out of Bullet while no volume there is on a layer they meet
    // (an arena's sensors meet only the grid's balls): each would cost a bounds update a step.
    int inBullet_[32] = {};  // per layer: static Bullet volumes, bodies with solids, riders
    uint32_t bulletLayers_ = 0;
    bool riderCheck_ = false;  // bulletLayers_ changed since the riders were looked at
    int dormantCount_ = 0;
};

}  // namespace arena
