/*
 * Steps an arena's bodies and finds which triggers they enter, splitting the work between a Bullet
 * world and lighter holders: unturned solid boxes go to a floor grid, unattached trigger balls to
 * a trigger grid, unattached trigger boxes to a list, the rest to Bullet. Scene changes are read
 * in before a step or a ray; a step then measures overlaps, lets Bullet move the bodies with floor
 * contacts resolved inside its step, writes positions back and reports entries last. Flags and
 * slots on each collider say which holder has it, and per-layer counts, which must change along
 * with them, let bodies and riders that can meet nothing in Bullet stay out of its broadphase.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FloorGrid.h"
#include "platform/physics/LeanDynamicsWorld.h"
#include "platform/physics/ObjectKinds.h"
#include "platform/physics/Placement.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpeculativeShape.h"
#include "platform/physics/TransformWatch.h"
#include "platform/physics/TriggerBoxes.h"
#include "platform/physics/TriggerGrid.h"
#include "platform/physics/TriggerTracker.h"
#include "platform/physics/TriggerSweeps.h"
#include "platform/physics/WideTriggers.h"

namespace arena {
namespace {

using bullet::ToBt;
using bullet::ToGlm;

// Keeps the end point of a ray finite when a caller passes an infinite distance.
constexpr float kLongestRay = 1e6f;
// A static volume that moves gets bounds this much larger than itself, so the
// broadphase (whose every update searches the whole tree for new pairs) hears of
// a sinking tile every few steps instead of every step.
constexpr float kLooseBounds = 0.5f;
constexpr float kLookAhead = 2.0f;  // times the distance moved since the bounds were set
// Caps the stretch on each axis. Without it a tile that jumped 100 units would get bounds reaching
// 200 units further, which would pair with much of the arena.
constexpr float kFarthestAhead = 4.0f;
constexpr float kFloorSkin = 0.05f;  // floor contacts are looked for this much beyond a body's reach
// Bits, so PlaceOnBody can report both at once; 0 means nothing changed.
enum PlaceResult { kMoved = 1, kResized = 2 };

// Whether an object from `from` up to `stop` (left out) had its placement set after `since`.
bool SetSince(const GameObject* from, const GameObject* stop, uint64_t since) {
    // Tests `from` itself and then its parents, and with a null `stop` goes up to the root. The
    // comparison is strict because a stamp equal to `since` was already there when the placement
    // was read.
    for (const GameObject* o = from; o != stop && o != nullptr; o = o->Parent()) {
        if (o->PlacementStamp() > since) {
            return true;
        }
    }
    return false;
}

// True only for practically no rotation at all, not merely for a level box: one turned 90 degrees
// about the vertical has y near 0.707 and fails. The sign of w is ignored, so q and -q, which are
// the same rotation, both pass.
bool IsUpright(const glm::quat& q) {
    constexpr float kTilt = 1e-5f;
    return std::abs(q.x) < kTilt && std::abs(q.y) < kTilt && std::abs(q.z) < kTilt;
}

// The filter group of an object that moves with a body carries this bit (masks never do), so
// that pairs of two static volumes, most of what a moving tile's bounds meet, are turned down
// without touching the objects themselves.
constexpr uint32_t kMovingBit = 0x80000000u;

// Pairs need at least one object that moves with a body, and never two of the same body.
class PairFilter : public btOverlapFilterCallback {
public:
    // Each object's mask must accept the other's group, and at least one of the two must move with
    // a body. The cheap test of the proxies' own bits comes first, so the objects' memory is read
    // only for pairs that pass it.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const uint32_t groupA = static_cast<uint32_t>(a->m_collisionFilterGroup);
        const uint32_t groupB = static_cast<uint32_t>(b->m_collisionFilterGroup);
        if (((groupA | groupB) & kMovingBit) == 0 ||
            (groupA & static_cast<uint32_t>(b->m_collisionFilterMask)) == 0 ||
            (groupB & static_cast<uint32_t>(a->m_collisionFilterMask)) == 0) {
            return false;
        }
        const int bodyA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
        const int bodyB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
        // Body 7 against a static volume (0) gives a pair; 0 against 0 does not, nor does body 7's
        // solid against a trigger riding on body 7.
        return (bodyA != 0 || bodyB != 0) && bodyA != bodyB;
    }
};

// The nearest hit on the masked layers, remembering which child of a body's shape it was.
class LayerRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    LayerRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

    // Compares the object's layer with the ray's mask alone; the object's own collision mask plays
    // no part. The moving bit is cleared because a mask containing it would otherwise accept all
    // moving objects, whatever their layer.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask_ & ~kMovingBit) == 0) {
            return false;
        }
        // Triggers are added with CF_NO_CONTACT_RESPONSE, which is what tells them from solids
        // here.
        return triggers_ ||
               static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // For a compound Bullet puts the child's index in the triangle index; a plain convex shape
        // comes without shape info and gives -1. Bullet reports a hit only if it is nearer than
        // the last, so this stays in step with the hit the base class keeps.
        child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int child = -1;

private:
    uint32_t mask_;
    bool triggers_;
};

// Bullet's pools are made for thousands of pairs (4096 contact manifolds and collision
// algorithms, 4.4 MB held for the program's life). An arena's Bullet world holds the balls, the
// bots' steering bodies and the fall volume: 4 pairs at most over five seeds of autoplayed
// matches. A pair past the pool still works; Bullet then takes its memory from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

// Owns the Bullet objects in an order that matters. Members are built from the top down and
// destroyed in reverse, and later ones hold pointers to earlier ones: the dispatcher to the
// configuration and the create functions, the world to the other parts and, through its pair
// cache, to the filter. Moving a member up or down can leave one of these pointing at something
// already destroyed.
struct PhysicsWorld::Bullet {
    Bullet() {
        // Balls against boxes are nearly every pair in an arena; Bullet's closed-form test for
        // them is several times cheaper than its general convex one, which it uses by default.
        boxSphere.m_swapped = true;
        // The dispatcher looks its function up by the types in the order the pair has them, so
        // both orders are registered; m_swapped tells the algorithm that the box comes first.
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                               &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                               &boxSphere);
    }

    PairFilter filter;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LeanDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

// Install runs before the first Bullet object is made, so that it is in place when the pools and
// the world take their memory. That is why the constructor calls this function rather than
// building Bullet directly in its initialiser list.
std::unique_ptr<PhysicsWorld::Bullet> PhysicsWorld::MakeBullet() {
    BulletMemory::Install();
    return std::make_unique<Bullet>();
}

// --- Set-up ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : bt_(MakeBullet()),
      watch_(std::make_unique<TransformWatch>()),
      tracker_(std::make_unique<TriggerTracker>()),
      wide_(std::make_unique<WideTriggers>()),
      floor_(std::make_unique<FloorGrid>()),
      grid_(std::make_unique<TriggerGrid>()),
      boxes_(std::make_unique<TriggerBoxes>()),
      sweeps_(std::make_unique<TriggerSweeps>(*grid_)) {
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Pairs whose bounds parted are dropped at once rather than a tenth per step, so the
    // narrow phase does not keep testing tiles a body has left behind.
    bt_->broadphase.m_cupdates = 100;
    // The tree of static volumes hardly changes: one re-balancing pass a step is plenty.
    bt_->broadphase.m_fupdates = 0;
    bodies_.reserve(32);
    scratch_.reserve(32);
    // Sized once to the most contacts a body may have in a step; MeetFloor writes into it by index
    // and never grows it.
    contacts_.resize(kMostFloorContacts);
    // At first all layers collide with each other.
    for (uint32_t& mask : masks_) {
        mask = kAllLayers;
    }
    // The hook gets a plain pointer to this object, which is sound because the world belongs to it
    // and goes with it.
    bt_->world.SetSolvedHook(&PhysicsWorld::MeetFloor, this);
}

// Empties the holders one after another. Dormant riders, floor boxes, grid balls and trigger boxes
// are not in Bullet's object array, so the last loop would miss them, and each needs its own pass
// to clear the flags and the back pointer on the collider.
PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first; any still inside are taken out so Bullet
    // never reaches an object that its owner frees later.
    for (Rigidbody* body : bodies_) {
        for (Collider* trigger : body->triggers_) {
            if (trigger->dormant_) {
                trigger->dormant_ = false;
                trigger->inWorld_ = false;
                trigger->registered_ = false;
                trigger->world_ = nullptr;
            }
        }
    }
    floor_->ForEach([](Collider* box) {
        // A collider that was unregistered but not released can still have its place in the floor
        // grid; onFloor_ marks the ones that are in the world.
        if (box->onFloor_) {
            box->onFloor_ = false;
            box->inWorld_ = false;
            box->registered_ = false;
            box->world_ = nullptr;
        }
    });
    grid_->ForEach([](Collider* ball) {
        ball->inWorld_ = false;
        ball->registered_ = false;
        ball->world_ = nullptr;
        ball->gridSlot_ = -1;
    });
    for (Collider* box : boxes_->Boxes()) {
        box->inWorld_ = false;
        box->registered_ = false;
        box->world_ = nullptr;
    }
    // Removal changes the list, so the flags are cleared in a pass of their own and the boxes are
    // then taken from the back until none is left.
    while (boxes_->Count() > 0) {
        boxes_->Remove(boxes_->Boxes().back());
    }
    btCollisionObjectArray& objects = bt_->world.getCollisionObjectArray();
    while (objects.size() > 0) {
        btCollisionObject* object = objects[objects.size() - 1];
        if (object->getUserIndex() == kKindBody) {
            auto* body = static_cast<Rigidbody*>(object->getUserPointer());
            body->live_ = false;
            body->world_ = nullptr;
        } else if (object->getUserIndex() == kKindCollider) {
            auto* collider = static_cast<Collider*>(object->getUserPointer());
            collider->inWorld_ = false;
            collider->registered_ = false;
            collider->world_ = nullptr;
        }
        // The moving list lets go first: removeCollisionObject destroys the broadphase proxy that
        // the refreshing of bounds works on. The same order is kept wherever a moving object
        // leaves.
        bt_->world.RemoveMoving(object);
        bt_->world.removeCollisionObject(object);
    }
}

PhysicsWorld* PhysicsWorld::Current() { return Runtime::CurrentSystem<PhysicsWorld>(); }

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(bt_->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    bt_->world.setGravity(ToBt(gravity));
}

// An invalid layer collides with nothing. The matrix is kept symmetric, so the order of the two
// layers does not matter.
bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        return false;
    }
    return (masks_[a] >> b) & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Line("PHYSICS layer pair " + std::to_string(a) + "/" + std::to_string(b) +
                  " is out of range 0..31; collision matrix unchanged");
        return;
    }
    if (LayersCollide(a, b) == collide) {
        return;
    }
    // Both halves are written to keep the matrix symmetric: for layers 2 and 5, bit 5 of masks_[2]
    // and bit 2 of masks_[5]. For a layer against itself the two lines set the same bit. Code that
    // tests only one side's mask, such as MeetBoxes and MeetsFloor, depends on this.
    if (collide) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
    // The matrix is often written pair by pair: the volumes are refiltered once, before the next
    // use.
    refilter_ = true;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? masks_[layer] : 0u;
}

// A distance that is not finite falls back to 4, and the rest is clamped, so 0 becomes 0.01.
// Shapes and compounds take the distance when they are made; this does not remake those that
// exist.
void PhysicsWorld::SetContactDistance(float distance) {
    contactDistance_ = std::isfinite(distance) ? std::clamp(distance, 0.01f, 100.0f) : 4.0f;
}

// Each collider or body is in one holder at a time, so the holders' counts add up without overlap.
// A body counts once, however many solids it has.
int PhysicsWorld::CollisionObjectCount() const {
    return bt_->world.getNumCollisionObjects() + grid_->Count() + dormantCount_ + floorCount_ +
           boxes_->Count();
}

// Layer 3 gives 0x8 for a static volume and 0x80000008 for something that moves with a body.
int PhysicsWorld::GroupOf(int layer, bool moving) const {
    return static_cast<int>((1u << ValidLayer(layer)) | (moving ? kMovingBit : 0u));
}

// The moving bit is taken out because the groups of all moving objects carry it: left in, the mask
// would accept each of them whatever its layer.
int PhysicsWorld::MaskOf(int layer) const {
    return static_cast<int>(masks_[ValidLayer(layer)] & ~kMovingBit);
}

// Brings the holders in line with the collision matrix. Bullet's proxies get their filter when
// they are added and pairs already found were judged by the old one, so the objects concerned are
// taken out and added again. The two grids are handed the new masks instead. The riders are
// checked afterwards because a new mask can change whether they meet anything in Bullet.
void PhysicsWorld::RefilterAll() {
    refilter_ = false;
    for (Rigidbody* body : bodies_) {
        const btBroadphaseProxy* proxy = body->body_->getBroadphaseHandle();
        // Must follow the same rule as AddBodyToBullet, which gives a body without solids a mask
        // of 0; otherwise such a body would look changed and be rebuilt at each refilter.
        const int mask = body->solids_.empty() ? 0 : MaskOf(body->filteredLayer_);
        if (proxy != nullptr && proxy->m_collisionFilterMask != mask) {
            RebuildBody(body);
        }
        for (Collider* trigger : body->triggers_) {
            Refilter(trigger);
        }
    }
    for (Collider* collider : watch_->Colliders()) {
        Refilter(collider);
    }
    grid_->Refilter([this](int layer) { return static_cast<uint32_t>(MaskOf(layer)); });
    floor_->Refilter([this](int layer) { return static_cast<uint32_t>(MaskOf(layer)); });
    riderCheck_ = true;
}

void PhysicsWorld::Refilter(Collider* collider) {
    // Only volumes whose filter the change touched go out and back in.
    if (!collider->inWorld_ || collider->gridSlot_ >= 0 || collider->onFloor_ || collider->dormant_ ||
        collider->boxSlot_ >= 0 ||
        collider->object_->getBroadphaseHandle()->m_collisionFilterMask ==
            MaskOf(collider->filteredLayer_)) {
        return;
    }
    // Passing false keeps the recorded overlaps: the volume goes out only to come back with a new
    // filter. The tests above run in a needed order too, since a dormant rider or a volume in
    // another holder has no proxy for the last one to read.
    RemoveFromBullet(collider, false);
    AddToBullet(collider, collider->Owner()->Layer());
}

// --- Colliders ----------------------------------------------------------------------

Rigidbody* PhysicsWorld::BodyFor(const Collider* collider) {
    // The nearest body wins, starting with the collider's own object. A released body is passed
    // over, although its component may still be on the object, so that its colliders find a body
    // further up or become static.
    for (const GameObject* o = collider->Owner(); o != nullptr; o = o->Parent()) {
        Rigidbody* body = o->GetComponent<Rigidbody>();
        if (body != nullptr && !body->released_) {
            return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::RegisterCollider(Collider* collider) {
    if (collider->registered_) {
        return;
    }
    collider->registered_ = true;
    // The id is given once and survives leaving and coming back. Bodies draw from the same
    // counter, and 0 means that none has been given yet.
    if (collider->id_ == 0) {
        collider->id_ = nextId_++;
    }
    // Comes before either branch, as both hand the shape to a Bullet object or a body.
    EnsureShape(collider);
    if (Rigidbody* body = BodyFor(collider)) {
        AttachToBody(body, collider);
    } else {
        AddStatic(collider);
    }
}

// Takes the collider out by the way it came in, which attached_ still tells. A static collider
// keeps its place in the transform watch and the floor grid; ReleaseCollider clears those.
void PhysicsWorld::UnregisterCollider(Collider* collider) {
    if (!collider->registered_) {
        return;
    }
    collider->registered_ = false;
    if (collider->attached_ != nullptr) {
        DetachFromBody(collider->attached_, collider);
    } else {
        RemoveFromBullet(collider, true);
    }
}

// The order protects the memory: the collider leaves the world and the records first, then its
// collision object is freed, and last the shape that object points to.
void PhysicsWorld::ReleaseCollider(Collider* collider) {
    UnregisterCollider(collider);
    sweeps_->Drop(collider->id_);
    watch_->Remove(collider);
    floor_->Remove(collider);
    collider->object_.reset();
    collider->shape_.reset();
}

// Looks for the collider's body again and adds it on that side. One that is inactive or disabled
// only goes out.
void PhysicsWorld::ReregisterCollider(Collider* collider) {
    UnregisterCollider(collider);
    if (collider->IsActiveAndEnabled()) {
        RegisterCollider(collider);
    }
}

void PhysicsWorld::ColliderSizeChanged(Collider* collider) {
    // Refitted from scratch: a body's colliders at its next step, a static one now.
    collider->fittedScale_ = glm::vec3(0.0f);
    // Zero is the mark for "not placed yet": KeepOnBody then places the collider again at the
    // body's next sync, and the cleared scale makes it refit the shape.
    collider->placedOnBodyAt_ = 0;
    if (collider->attached_ == nullptr && collider->inWorld_) {
        PlaceStatic(collider, Placement::OfObject(collider->Owner()));
        FollowFlatness(collider);
        RefreshStaticBounds(collider);
    }
}

// A shape is made for one role, solid or trigger, so changing the role replaces it. The old shape
// is freed here, which is why RegisterCollider calls this only while the collider is out of the
// world.
void PhysicsWorld::EnsureShape(Collider* collider) {
    const bool solid = !collider->isTrigger_;
    if (collider->shape_ == nullptr || collider->shapeIsSolid_ != solid) {
        collider->shape_ = collider->MakeShape(solid, contactDistance_);
        collider->shapeIsSolid_ = solid;
        collider->fittedScale_ = glm::vec3(0.0f);
        collider->placedOnBodyAt_ = 0;
    }
}

// Sets up a collider that belongs to no body. PlaceStatic has to run before AddToBullet, because
// it decides whether the volume gets a place in the floor grid and AddToBullet chooses the holder
// by that.
void PhysicsWorld::AddStatic(Collider* collider) {
    collider->attached_ = nullptr;
    if (collider->object_ == nullptr) {
        collider->object_ = std::make_unique<btCollisionObject>();
    }
    btCollisionObject* object = collider->object_.get();
    object->setCollisionShape(collider->shape_.get());
    object->setUserPointer(collider);
    object->setUserIndex(kKindCollider);
    // Zero says that it moves with no body, which PairFilter reads.
    object->setUserIndex2(0);
    object->setFriction(0.0f);
    object->setRestitution(0.0f);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider->isTrigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
    PlaceStatic(collider, Placement::OfObject(collider->Owner()));
    watch_->Add(collider);
    AddToBullet(collider, collider->Owner()->Layer());
}

// Puts the volume where its owner stands, either in the floor grid or in the frame of its
// collision object. The fit comes first, since the floor grid is given the half extents that it
// works out.
void PhysicsWorld::PlaceStatic(Collider* collider, const Placement& owner) {
    if (owner.scale != collider->fittedScale_) {
        FitShape(collider, owner.scale);
    }
    const glm::vec3 center = owner.Apply(collider->center_);
    const bool flat = collider->shapeIsSolid_ && collider->hasHalf_ && IsUpright(owner.rotation) &&
                      floor_->Place(collider, center, collider->fittedHalf_);
    if (!flat) {
        // Also reached when the box was flat until now: it gives up its place in the grid, and its
        // object gets a current frame before Bullet can read it.
        floor_->Remove(collider);
        // Bullet reads the volume's frame only while it holds it: a sinking slab, which stays in the
        // floor grid, skips the matrix.
        collider->object_->setWorldTransform(ToBt(center, owner.rotation));
    }
}

void PhysicsWorld::FitShape(Collider* collider, const glm::vec3& scale) {
    collider->FitShape(*collider->shape_, scale);
    collider->fittedScale_ = scale;
    // Kept beside the fit: a sinking slab is placed every step at the same scale.
    collider->hasHalf_ = collider->HalfExtents(scale, &collider->fittedHalf_);
}

void PhysicsWorld::FollowFlatness(Collider* collider) {
    // A box turned, resized or moved so that it became flat or stopped being: it changes sides.
    if (!collider->inWorld_ || (collider->floorSlot_ >= 0) == collider->onFloor_) {
        // The collider is already on the right side when having a floor slot and being counted on
        // the floor agree. Triggers pass here as well, having neither.
        return;
    }
    if (collider->onFloor_) {
        collider->onFloor_ = false;
        CountOnFloor(collider->filteredLayer_, -1);
    } else {
        CountInBullet(collider->filteredLayer_, -1);
        bt_->world.removeCollisionObject(collider->object_.get());
    }
    collider->inWorld_ = false;
    // PlaceStatic has already updated the floor slot, so AddToBullet now picks the other side. The
    // layer stays the one it was counted under, and the counts above and in AddToBullet balance.
    AddToBullet(collider, collider->filteredLayer_);
}

void PhysicsWorld::StaticMoved(Collider* collider, const Placement& owner) {
    if (!collider->inWorld_) {
        return;  // placed afresh when it comes back
    }
    const int layer = collider->Owner()->Layer();
    if (layer != collider->filteredLayer_) {
        // Leaves under the old layer, whose count must go down, before AddToBullet records the new
        // one and sets its filter.
        RemoveFromBullet(collider, false);
        PlaceStatic(collider, owner);
        AddToBullet(collider, layer);
        return;
    }
    PlaceStatic(collider, owner);
    FollowFlatness(collider);
    RefreshStaticBounds(collider);
}

// Raise is tried last, so the grid is touched only when layer, scale and half extents are known to
// hold. If it declines, StaticMoved places the collider in full.
void PhysicsWorld::SlabRaised(Collider* collider, const Placement& owner) {
    // A sinking tile's slab: same layer, scale and turn as when it was placed, so it stays flat
    // and in the floor grid, which takes the new height. Anything else goes the long way.
    if (collider->Owner()->Layer() != collider->filteredLayer_ || owner.scale != collider->fittedScale_ ||
        !collider->hasHalf_ || !floor_->Raise(collider->floorSlot_, owner.Apply(collider->center_), collider->fittedHalf_)) {
        StaticMoved(collider, owner);
    }
}

// Tells the holder that a static volume has moved. For a volume in Bullet this is usually just a
// comparison: the broadphase hears of it only once the tight bounds leave the loose ones set
// earlier.
void PhysicsWorld::RefreshStaticBounds(Collider* collider) {
    if (collider->gridSlot_ >= 0) {
        PlaceInGrid(collider);
        return;
    }
    if (collider->onFloor_ || collider->boxSlot_ >= 0) {
        return;  // the floor grid took the move when the box was placed; trigger boxes have no bounds
    }
    btCollisionObject* object = collider->object_.get();
    btVector3 low;
    btVector3 high;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
    // Bullet widens its own bounds by the same threshold, so contacts that are about to break stay
    // inside them.
    const btVector3 contact(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
    low -= contact;
    high += contact;
    const glm::vec3 min = ToGlm(low);
    const glm::vec3 max = ToGlm(high);
    if (glm::all(glm::greaterThanEqual(min, collider->boundsMin_)) &&
        glm::all(glm::lessThanEqual(max, collider->boundsMax_))) {
        return;
    }
    // Stretched ahead along the way it went since the bounds were set last: a tile sinking
    // steadily stays inside them for many steps.
    const glm::vec3 ahead = glm::clamp((min - collider->lastMin_) * kLookAhead,
                                       glm::vec3(-kFarthestAhead), glm::vec3(kFarthestAhead));
    // The tight corner is kept, not the loose one, so the next stretch is measured from where the
    // volume really was.
    collider->lastMin_ = min;
    // A tile whose low corner sank 0.8 since the last setting has -1.6 ahead, so its bounds now
    // reach 2.1 below it and 0.5 above its top. Sinking 0.1 a step, it stays inside them for about
    // twenty steps.
    collider->boundsMin_ = min - glm::vec3(kLooseBounds) + glm::min(ahead, glm::vec3(0.0f));
    collider->boundsMax_ = max + glm::vec3(kLooseBounds) + glm::max(ahead, glm::vec3(0.0f));
    bt_->broadphase.setAabb(object->getBroadphaseHandle(), ToBt(collider->boundsMin_),
                            ToBt(collider->boundsMax_), &bt_->dispatcher);
}

// Goes by the kind of shape, so the shape must exist and attached_ must be settled before this is
// asked. A trigger sphere on a body is a rider instead.
bool PhysicsWorld::IsGridBall(const Collider* collider) {
    return collider->attached_ == nullptr && collider->isTrigger_ && collider->shape_ != nullptr &&
           collider->shape_->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

bool PhysicsWorld::IsTriggerBox(const Collider* collider) {
    return collider->attached_ == nullptr && collider->isTrigger_ && collider->shape_ != nullptr &&
           collider->shape_->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

void PhysicsWorld::PlaceInGrid(Collider* collider) {
    const btCollisionObject* object = collider->object_.get();
    const float radius = static_cast<const btSphereShape*>(object->getCollisionShape())->getRadius();
    const int layer = ValidLayer(collider->filteredLayer_);
    // The old placement is closed while the collider still has the slot and position it was met
    // under; Place then gives it the new ones.
    EndInGrid(collider);
    grid_->Place(collider, ToGlm(object->getWorldTransform().getOrigin()), radius, layer,
                 static_cast<uint32_t>(MaskOf(layer)));
    // Placed after this step's overlaps were measured, it is first met at the next.
    sweeps_->Placed(collider->gridSlot_, met_ ? steps_ + 1 : steps_, collider->Owner()->Position());
}

// Closes the ball's present placement at the last step it was met. With steps_ at 12, a ball
// removed by an entry handler was still met at 12, while one removed before the measuring was last
// met at 11. During reporting the end also carries the order of the entry in hand, so it has a
// place among the entries of that step.
void PhysicsWorld::EndInGrid(Collider* collider) {
    if (collider->gridSlot_ >= 0) {
        sweeps_->Ending(collider->gridSlot_, met_ ? steps_ : steps_ - 1,
                        reporting_ ? reportingOrder_ : EntryOrder::Last());
    }
}

// Tries the holders from the most special to the most general: trigger grid, trigger boxes, floor
// grid, then Bullet. The collider has to be placed and its attached_ settled beforehand. The layer
// is stored first, because PlaceInGrid reads it and the later removal counts by it.
void PhysicsWorld::AddToBullet(Collider* collider, int layer) {
    btCollisionObject* object = collider->object_.get();
    collider->filteredLayer_ = layer;
    if (IsGridBall(collider)) {
        PlaceInGrid(collider);
        collider->inWorld_ = true;
        return;
    }
    // Add can turn a box down, which then falls through to Bullet like other volumes.
    if (IsTriggerBox(collider) && boxes_->Add(collider)) {
        collider->inWorld_ = true;
        return;
    }
    if (collider->attached_ == nullptr && !collider->isTrigger_ && collider->floorSlot_ >= 0) {
        floor_->SetFilter(collider, ValidLayer(layer), static_cast<uint32_t>(MaskOf(layer)));
        collider->onFloor_ = true;
        collider->inWorld_ = true;
        CountOnFloor(layer, 1);
        return;
    }
    // Riders are counted even if they end up dormant. Two riders on different bodies whose layers
    // collide would otherwise both rest, each seeing nothing to meet, and never find one another.
    CountInBullet(layer, 1);
    collider->inWorld_ = true;
    if (collider->attached_ != nullptr && collider->isTrigger_ && !RiderMeetsBullet(layer)) {
        collider->dormant_ = true;
        ++dormantCount_;
        return;
    }
    bt_->world.addCollisionObject(object, GroupOf(layer, collider->attached_ != nullptr),
                                  MaskOf(layer));
    if (collider->attached_ != nullptr) {
        bt_->world.AddMoving(object);
    } else {
        // Tight at first: most static volumes never move.
        btVector3 low;
        btVector3 high;
        // Starts from the bounds Bullet has just computed, so the first real move leaves them and
        // gets the first loose ones.
        bt_->broadphase.getAabb(object->getBroadphaseHandle(), low, high);
        collider->boundsMin_ = ToGlm(low);
        collider->boundsMax_ = ToGlm(high);
        collider->lastMin_ = collider->boundsMin_;
    }
    collider->inWorld_ = true;
}

// Undoes AddToBullet for whichever holder has the collider. `forget` is true when it is being
// unregistered or detached, and false when it comes straight back with another layer or mask, so
// that overlaps that go on are still known.
void PhysicsWorld::RemoveFromBullet(Collider* collider, bool forget) {
    if (!collider->inWorld_) {
        return;
    }
    if (collider->boxSlot_ >= 0) {
        boxes_->Remove(collider);
        collider->inWorld_ = false;
        if (forget) {
            ForgetOverlaps(collider->id_);
        }
        return;
    }
    if (collider->gridSlot_ >= 0 || collider->onFloor_) {
        // Read before the removal because ForgetOverlaps still needs it afterwards. For a floor
        // box it is -1.
        const int slot = collider->gridSlot_;
        if (slot >= 0) {
            EndInGrid(collider);
            grid_->Remove(collider);
        } else {
            collider->onFloor_ = false;
            CountOnFloor(collider->filteredLayer_, -1);
        }
        collider->inWorld_ = false;
        if (forget) {
            ForgetOverlaps(collider->id_, slot);
        }
        return;
    }
    // Counts down the layer the collider was added under, not its owner's present one, which may
    // have changed since.
    CountInBullet(collider->filteredLayer_, -1);
    if (collider->dormant_) {
        collider->dormant_ = false;
        --dormantCount_;
    } else {
        btCollisionObject* object = collider->object_.get();
        bt_->world.RemoveMoving(object);
        bt_->world.removeCollisionObject(object);
    }
    collider->inWorld_ = false;
    if (forget) {
        ForgetOverlaps(collider->id_);
    }
}

// Keeps floorLayers_ in step with the counts: a layer's bit is set exactly while at least one
// floor box is on that layer.
void PhysicsWorld::CountOnFloor(int layer, int change) {
    const int valid = ValidLayer(layer);
    floorCount_ += change;
    onFloor_[valid] += change;
    if (onFloor_[valid] > 0) {
        floorLayers_ |= 1u << valid;
    } else {
        floorLayers_ &= ~(1u << valid);
    }
}

// Tells whether a floor box could be met at all, without looking at a single box. Testing one mask
// is enough because the matrix is symmetric.
bool PhysicsWorld::MeetsFloor(int layer) const {
    return (static_cast<uint32_t>(MaskOf(layer)) & floorLayers_) != 0;
}

void PhysicsWorld::CountInBullet(int layer, int change) {
    const int valid = ValidLayer(layer);
    const bool was = inBullet_[valid] > 0;
    inBullet_[valid] += change;
    // Only a crossing of zero matters: going from 0 to 1 or from 1 to 0 flips the bit and asks for
    // the riders to be checked again, while 1 to 2 changes nothing.
    if ((inBullet_[valid] > 0) != was) {
        bulletLayers_ ^= 1u << valid;
        riderCheck_ = true;
    }
}

bool PhysicsWorld::RiderMeetsBullet(int layer) const {
    return (static_cast<uint32_t>(MaskOf(layer)) & bulletLayers_) != 0;
}

// Puts riders into Bullet or takes them out according to whether their mask reaches a layer with
// something in it. It goes to the world directly rather than through AddToBullet and
// RemoveFromBullet: a rider stays counted while dormant, and changing the counts here would alter
// the very layers the loop is testing.
void PhysicsWorld::WakeOrRestRiders() {
    if (!riderCheck_) {
        return;
    }
    riderCheck_ = false;
    for (Rigidbody* body : bodies_) {
        for (Collider* trigger : body->triggers_) {
            if (!trigger->inWorld_) {
                continue;
            }
            const bool meets = RiderMeetsBullet(trigger->filteredLayer_);
            btCollisionObject* object = trigger->object_.get();
            if (trigger->dormant_ && meets) {
                trigger->dormant_ = false;
                --dormantCount_;
                bt_->world.addCollisionObject(object, GroupOf(trigger->filteredLayer_, true),
                                              MaskOf(trigger->filteredLayer_));
                bt_->world.AddMoving(object);
            } else if (!trigger->dormant_ && !meets) {
                bt_->world.RemoveMoving(object);
                bt_->world.removeCollisionObject(object);
                trigger->dormant_ = true;
                ++dormantCount_;
            }
        }
        IndexBody(body);
    }
}

void PhysicsWorld::IndexBody(Rigidbody* body) {
    // A body whose solids meet nothing Bullet holds (an arena's balls meet the floor, the pickups
    // and the fall volume, all met directly) needs no bounds in its broadphase, whose update was
    // most of a body's Bullet step. Rays that may hit it set them first.
    const bool needed = !body->solids_.empty() && RiderMeetsBullet(body->filteredLayer_);
    // The body's own solids are among those counted, so a body whose layer collides with itself
    // stays indexed even when it is alone.
    bt_->world.SetIndexed(body->body_.get(), needed);
}

// Needed before a ray test, because a body that is not indexed keeps its old bounds in the
// broadphase and the ray could pass it by. Only bodies the ray's mask can hit are refreshed.
void PhysicsWorld::RefreshBodyBounds(uint32_t layerMask) {
    for (Rigidbody* body : bodies_) {
        if (!body->solids_.empty() && (layerMask & (1u << ValidLayer(body->filteredLayer_))) != 0) {
            bt_->world.RefreshBounds(body->body_.get());
        }
    }
}

// --- Bodies -------------------------------------------------------------------------

void PhysicsWorld::EnsureBody(Rigidbody* body) {
    // May run before the body is registered: a collider that finds its body first needs it to
    // attach to.
    if (body->body_ != nullptr) {
        return;
    }
    if (body->id_ == 0) {
        body->id_ = nextId_++;
    }
    // Stands in while the body has no solid collider, as Bullet needs a shape on each object.
    body->empty_ = std::make_unique<btEmptyShape>();
    // The compound carries the contact distance too: a child's manifold takes it from the body's
    // shape.
    body->compound_ =
        std::make_unique<SpeculativeShape<btCompoundShape>>(contactDistance_, false, 4);
    // No motion state is given; SyncBody and WriteBack carry positions between the scene and
    // Bullet.
    btRigidBody::btRigidBodyConstructionInfo info(body->mass_, nullptr, body->empty_.get());
    info.m_friction = 0.0f;
    info.m_restitution = 0.0f;
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    body->body_ = std::make_unique<btRigidBody>(info);
    btRigidBody* b = body->body_.get();
    b->setUserPointer(body);
    b->setUserIndex(kKindBody);
    b->setUserIndex2(static_cast<int>(body->id_));
    // Contacts may push the body but not turn it. Deactivation is switched off because the world
    // builds no islands, so nothing would wake a sleeping body.
    b->setAngularFactor(0.0f);
    b->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::RegisterBody(Rigidbody* body) {
    if (body->live_ || body->released_) {
        return;
    }
    EnsureBody(body);
    // Runs while the body is not yet live, so attaching a collider only adds it to a list. The
    // shape is then built once for all of them, and the riders go in last, since AddRider places
    // them from the frame that AddBodyToBullet has set.
    AdoptColliders(body);
    AddBodyToBullet(body);
    body->live_ = true;
    bodies_.push_back(body);
    for (Collider* trigger : body->triggers_) {
        AddRider(body, trigger);
    }
}

// Takes the body and its riders out of the world but leaves the colliders attached, so registering
// it again brings them back.
void PhysicsWorld::UnregisterBody(Rigidbody* body) {
    if (!body->live_) {
        return;
    }
    for (Collider* trigger : body->triggers_) {
        RemoveFromBullet(trigger, true);
    }
    RemoveBodyFromBullet(body, true);
    body->live_ = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
}

void PhysicsWorld::ReleaseBody(Rigidbody* body) {
    UnregisterBody(body);
    // Set before the colliders are registered again, so that BodyFor no longer finds this body.
    // They are walked through a copy, because each one that detaches is erased from the body's own
    // lists.
    body->released_ = true;
    // Colliders left on it (the body goes, its object stays) carry on without it.
    scratch_.assign(body->solids_.begin(), body->solids_.end());
    scratch_.insert(scratch_.end(), body->triggers_.begin(), body->triggers_.end());
    for (Collider* collider : scratch_) {
        ReregisterCollider(collider);
    }
    body->solids_.clear();
    body->triggers_.clear();
    // The Bullet body goes before the compound and the empty shape it may point to.
    body->body_.reset();
    body->compound_.reset();
    body->empty_.reset();
}

void PhysicsWorld::AdoptColliders(Rigidbody* body) {
    scratch_.clear();
    body->Owner()->GetComponentsInChildren<Collider>(scratch_, true);
    for (Collider* collider : scratch_) {
        // Takes over colliders that were static or belonged to a body further up. One that lies
        // under a nearer body of its own fails the BodyFor test and stays there.
        if (collider->registered_ && collider->attached_ != body && BodyFor(collider) == body) {
            UnregisterCollider(collider);
            // From now on the collider follows the body. If the watch kept it, its movements would
            // also be handled as those of a static volume.
            watch_->Remove(collider);
            floor_->Remove(collider);
            RegisterCollider(collider);
        }
    }
}

// A trigger becomes an object of its own beside the body, while a solid becomes part of the body's
// shape, so the whole body is rebuilt. If the body is not live, only the lists change and
// RegisterBody does the rest.
void PhysicsWorld::AttachToBody(Rigidbody* body, Collider* collider) {
    EnsureBody(body);
    collider->attached_ = body;
    if (collider->isTrigger_) {
        body->triggers_.push_back(collider);
        if (body->live_) {
            AddRider(body, collider);
        }
        return;
    }
    body->solids_.push_back(collider);
    RebuildBody(body);
}

void PhysicsWorld::DetachFromBody(Rigidbody* body, Collider* collider) {
    collider->attached_ = nullptr;
    auto rider = std::find(body->triggers_.begin(), body->triggers_.end(), collider);
    if (rider != body->triggers_.end()) {
        body->triggers_.erase(rider);
        RemoveFromBullet(collider, true);
        return;
    }
    body->solids_.erase(std::remove(body->solids_.begin(), body->solids_.end(), collider),
                        body->solids_.end());
    // A solid on a body has no object of its own in Bullet, so leaving is a matter of its flag and
    // records; the rebuild then drops its shape from the body.
    if (collider->inWorld_) {
        collider->inWorld_ = false;
        ForgetOverlaps(collider->id_);
    }
    RebuildBody(body);
}

int PhysicsWorld::PlaceOnBody(Rigidbody* body, Collider* collider) {
    // The body's frame carries its position and rotation; its scale shapes the colliders.
    const Placement chain = Placement::Below(collider->Owner(), body->Owner());
    Placement inBody;
    // With a body scale of 2, a child at (1, 0, 0) with scale 0.5 lands at (2, 0, 0) in the body's
    // frame with scale 1.
    inBody.position = body->seenScale_ * chain.position;
    inBody.rotation = chain.rotation;
    inBody.scale = body->seenScale_ * chain.scale;
    const glm::vec3 position = inBody.Apply(collider->center_);
    // Lets KeepOnBody skip the work until something on the way from the collider to the body is
    // set later than this.
    collider->placedOnBodyAt_ = GameObject::LatestPlacementStamp();
    int result = 0;
    if (position != collider->relativePosition_ || inBody.rotation != collider->relativeRotation_) {
        collider->relativePosition_ = position;
        collider->relativeRotation_ = inBody.rotation;
        result |= kMoved;
    }
    if (inBody.scale != collider->fittedScale_) {
        FitShape(collider, inBody.scale);
        result |= kResized;
    }
    return result;
}

// Skips the placing unless the body's scale changed, the collider was marked for it, or an object
// from it up to the body was set since. The body's own object is left out on purpose: its movement
// does not shift the collider in the body's frame, and its scale arrives as `rescaled`.
int PhysicsWorld::KeepOnBody(Rigidbody* body, Collider* collider, bool rescaled) {
    if (!rescaled && collider->placedOnBodyAt_ != 0 &&
        !SetSince(collider->Owner(), body->Owner(), collider->placedOnBodyAt_)) {
        return 0;
    }
    return PlaceOnBody(body, collider);
}

void PhysicsWorld::BuildBodyShape(Rigidbody* body) {
    for (Collider* solid : body->solids_) {
        PlaceOnBody(body, solid);
    }
    btCollisionShape* shape = body->empty_.get();
    const Collider* only = body->solids_.size() == 1 ? body->solids_.front() : nullptr;
    // A single solid that is centred and unturned serves as the body's shape itself, which spares
    // the compound. The comparison is exact; a near miss merely takes the compound, which works as
    // well.
    body->direct_ = only != nullptr && only->relativePosition_ == glm::vec3(0.0f) &&
                    only->relativeRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    for (Collider* solid : body->solids_) {
        // Set at each build because a solid can change from being the body's shape to being one
        // child of several, and the reach differs between the two.
        if (auto* reach = dynamic_cast<BoundsReach*>(solid->shape_.get())) {
            reach->SetBoundsReach(body->direct_ ? 0.0f : contactDistance_);
        }
    }
    if (body->direct_) {
        shape = only->shape_.get();
    } else if (!body->solids_.empty()) {
        btCompoundShape* compound = body->compound_.get();
        while (compound->getNumChildShapes() > 0) {
            compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
        }
        // Children go in in the order of solids_, which SyncBody relies on to update a child by
        // its index.
        for (Collider* solid : body->solids_) {
            compound->addChildShape(ToBt(solid->relativePosition_, solid->relativeRotation_),
                                    solid->shape_.get());
        }
        shape = compound;
    }
    body->body_->setCollisionShape(shape);
}

// Writes the body's settings into Bullet. It must come before addRigidBody, which hands the
// world's gravity to a body according to the flags set here. The velocity is taken from velocity_,
// so a caller that wants to keep the present motion saves it there first.
void PhysicsWorld::ApplyBodyFlags(Rigidbody* body) {
    btRigidBody* b = body->body_.get();
    int flags = b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body->isKinematic_) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    b->setCollisionFlags(flags);
    // Zero mass makes the body immovable to the solver, and zero inertia means that nothing turns
    // it.
    b->setMassProps(body->isKinematic_ ? 0.0f : body->mass_, btVector3(0.0f, 0.0f, 0.0f));
    b->updateInertiaTensor();
    const bool pulled = body->useGravity_ && !body->isKinematic_;
    b->setFlags(pulled ? b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                       : b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The flag only keeps Bullet from giving the body the world's gravity; what an earlier adding
    // gave it has to be cleared.
    if (!pulled) {
        b->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    b->setLinearVelocity(body->isKinematic_ ? btVector3(0.0f, 0.0f, 0.0f) : ToBt(body->velocity_));
    b->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    b->forceActivationState(DISABLE_DEACTIVATION);
}

// Reads the placement afresh and enters the body under its present layer. The scale has to be
// stored before the shape is built, because PlaceOnBody multiplies by it.
void PhysicsWorld::AddBodyToBullet(Rigidbody* body) {
    const Placement p = Placement::OfObject(body->Owner());
    body->seenPosition_ = p.position;
    body->seenRotation_ = p.rotation;
    body->seenScale_ = p.scale;
    body->seenAt_ = GameObject::LatestPlacementStamp();
    for (Collider* trigger : body->triggers_) {
        trigger->placedOnBodyAt_ = 0;  // the body's scale may be new
    }
    BuildBodyShape(body);
    ApplyBodyFlags(body);
    btRigidBody* b = body->body_.get();
    const btTransform frame = ToBt(p.position, p.rotation);
    b->setWorldTransform(frame);
    // Both frames are set, so a jump does not look like a movement between them.
    b->setInterpolationWorldTransform(frame);
    const int layer = body->Owner()->Layer();
    body->filteredLayer_ = layer;
    if (!body->solids_.empty()) {
        CountInBullet(layer, 1);
        body->countedLayer_ = layer;
    }
    // A body without a solid collider meets nothing, but its riders still do.
    bt_->world.addRigidBody(b, GroupOf(layer, true), body->solids_.empty() ? 0 : MaskOf(layer));
    bt_->world.AddMoving(b);
    IndexBody(body);
    for (Collider* solid : body->solids_) {
        // Only a flag: in Bullet the solids exist as the body's shape.
        solid->inWorld_ = true;
    }
}

void PhysicsWorld::RemoveBodyFromBullet(Rigidbody* body, bool forget) {
    btRigidBody* b = body->body_.get();
    bt_->world.RemoveMoving(b);
    bt_->world.removeRigidBody(b);
    // Goes by the layer noted when the body was added, not by solids_: DetachFromBody has already
    // erased its collider from that list, and an emptied list would leave the count one too high.
    if (body->countedLayer_ >= 0) {
        CountInBullet(body->countedLayer_, -1);
        body->countedLayer_ = -1;
    }
    for (Collider* solid : body->solids_) {
        solid->inWorld_ = false;
        if (forget) {
            ForgetOverlaps(solid->id_);
        }
    }
}

// Takes the body out and adds it again, for changes Bullet reads only at adding, such as shape and
// filter. Recorded overlaps are kept.
void PhysicsWorld::RebuildBody(Rigidbody* body) {
    if (!body->live_) {
        return;
    }
    // Without this the body would go on with the velocity last stored instead of the one it has
    // now.
    if (!body->isKinematic_) {
        body->velocity_ = ToGlm(body->body_->getLinearVelocity());
    }
    RemoveBodyFromBullet(body, false);
    AddBodyToBullet(body);
}

void PhysicsWorld::BodyFlagsChanged(Rigidbody* body, bool keepVelocity) {
    if (!body->live_) {
        return;
    }
    // With keepVelocity false, velocity_ as it stands is what the body gets. A kinematic body
    // keeps the stored value untouched, and ApplyBodyFlags gives it no velocity in Bullet.
    if (keepVelocity && !body->isKinematic_) {
        body->velocity_ = ToGlm(body->body_->getLinearVelocity());
    }
    RemoveBodyFromBullet(body, false);
    AddBodyToBullet(body);
}

void PhysicsWorld::AddRider(Rigidbody* body, Collider* trigger) {
    if (trigger->object_ == nullptr) {
        trigger->object_ = std::make_unique<btCollisionObject>();
    }
    btCollisionObject* object = trigger->object_.get();
    object->setCollisionShape(trigger->shape_.get());
    object->setUserPointer(trigger);
    object->setUserIndex(kKindCollider);
    object->setUserIndex2(static_cast<int>(body->id_));
    // Static for Bullet, which therefore never moves it; MoveRiders does. The body's id in the
    // second index still lets it pair with static volumes and keeps it from pairing with its own
    // body.
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->forceActivationState(DISABLE_DEACTIVATION);
    PlaceOnBody(body, trigger);
    object->setWorldTransform(body->body_->getWorldTransform() *
                              ToBt(trigger->relativePosition_, trigger->relativeRotation_));
    AddToBullet(trigger, trigger->Owner()->Layer());
}

// Comes last in SyncBody, when the body's frame is final for this step. The frame is applied even
// if the rider kept its place on the body, since the body itself has moved.
void PhysicsWorld::MoveRiders(Rigidbody* body, bool rescaled) {
    const btTransform& frame = body->body_->getWorldTransform();
    for (Collider* trigger : body->triggers_) {
        KeepOnBody(body, trigger, rescaled);
        const int layer = trigger->Owner()->Layer();
        if (layer != trigger->filteredLayer_) {
            RemoveFromBullet(trigger, false);
            AddToBullet(trigger, layer);
        }
        trigger->object_->setWorldTransform(
            frame * ToBt(trigger->relativePosition_, trigger->relativeRotation_));
    }
}

// --- The step -----------------------------------------------------------------------

void PhysicsWorld::SyncBody(Rigidbody* body) {
    GameObject* owner = body->Owner();
    // The filter is fixed when the body is added, so a new layer means a rebuild.
    if (owner->Layer() != body->filteredLayer_) {
        RebuildBody(body);
    }
    btRigidBody* b = body->body_.get();
    // Most steps nothing set the object or its parents since they were read (the body's own
    // write-back aside), and the placement read then holds.
    const uint64_t ownStamp = owner->PlacementStamp();
    // Say the placement was read at stamp 100 and WriteBack then set the object at 140, noted in
    // wroteAt_: the object still counts as unchanged. If game code sets it at 150, neither test
    // holds and it is read again.
    const bool kept = body->seenAt_ != 0 && (ownStamp <= body->seenAt_ || ownStamp == body->wroteAt_) &&
                      !SetSince(owner->Parent(), nullptr, body->seenAt_);
    bool rescaled = false;
    if (!kept) {
        const Placement p = Placement::OfObject(owner);
        if (p.position != body->seenPosition_ || p.rotation != body->seenRotation_) {
            // Game code moved the object: the body jumps there and keeps its velocity.
            const btTransform frame = ToBt(p.position, p.rotation);
            b->setWorldTransform(frame);
            b->setInterpolationWorldTransform(frame);
            body->seenPosition_ = p.position;
            body->seenRotation_ = p.rotation;
        }
        rescaled = p.scale != body->seenScale_;
        body->seenScale_ = p.scale;
        body->seenAt_ = GameObject::LatestPlacementStamp();
    }
    // A requested move is used once and comes after the jump above, so it wins over a position set
    // on the object. It keeps the body's rotation.
    if (body->hasMove_) {
        body->hasMove_ = false;
        const btTransform frame(b->getWorldTransform().getRotation(), ToBt(body->moveTarget_));
        b->setWorldTransform(frame);
        // For a kinematic body the old frame stays here, since Bullet works out such a body's
        // velocity from the gap between the two.
        if (!body->isKinematic_) {
            b->setInterpolationWorldTransform(frame);
        }
        body->movedThisStep_ = true;
    }
    bool rebuild = false;
    bool reshaped = false;
    for (size_t i = 0; i < body->solids_.size(); ++i) {
        Collider* solid = body->solids_[i];
        const int change = KeepOnBody(body, solid, rescaled);
        if (change == 0) {
            continue;
        }
        // A directly used shape has no offset, so a solid that moved off centre needs a compound
        // and thus a rebuild. If it was only resized, FitShape has already changed the shape the
        // body uses.
        if (body->direct_) {
            rebuild = rebuild || (change & kMoved) != 0;
        } else {
            if ((change & kMoved) != 0) {
                body->compound_->updateChildTransform(
                    static_cast<int>(i), ToBt(solid->relativePosition_, solid->relativeRotation_),
                    false);
            }
            reshaped = true;
        }
    }
    if (rebuild) {
        RebuildBody(body);
    } else if (reshaped) {
        // Done once for all the children that changed; the updates above pass false to put it off
        // until here.
        body->compound_->recalculateLocalAabb();
    }
    MoveRiders(body, rescaled);
}

void PhysicsWorld::WriteBack(Rigidbody* body) {
    // A kinematic body moves only on request, so without one the object keeps the position the
    // game gave it.
    if (body->isKinematic_ && !body->movedThisStep_) {
        return;
    }
    body->movedThisStep_ = false;
    GameObject* owner = body->Owner();
    const glm::vec3 position = ToGlm(body->body_->getWorldTransform().getOrigin());
    owner->SetPosition(position);
    // Lets SyncBody tell this write from one made by game code.
    body->wroteAt_ = owner->PlacementStamp();
    // Under a parent the position is stored relative to it and can come back slightly rounded. It
    // is read back the same way SyncBody will read it, because that comparison is exact and a
    // difference would look like a jump.
    body->seenPosition_ =
        owner->Parent() == nullptr ? position : Placement::OfObject(owner).position;
}

// Brings physics up to date with the scene. The riders are checked last, since refiltering, bodies
// and static volumes can all change which layers Bullet holds.
void PhysicsWorld::SyncFromScene() {
    if (refilter_) {
        RefilterAll();
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        SyncBody(bodies_[i]);
    }
    watch_->Scan([this](Collider* collider, const Placement& owner, bool heightOnly) {
        if (heightOnly && collider->onFloor_) {
            SlabRaised(collider, owner);
        } else {
            StaticMoved(collider, owner);
        }
    });
    WakeOrRestRiders();
}

void PhysicsWorld::OnPhysicsStep(float step) {
    SyncFromScene();
    // Overlaps are measured where the volumes stand before the step moves them, as Bullet's
    // narrow phase measures its own.
    tracker_->Begin();
    MeetGrid();
    // From here until the entries are reported, a ball placed or removed counts as having missed
    // or met this step; PlaceInGrid and EndInGrid read this.
    met_ = true;
    // With no substeps allowed, Bullet makes a single step of just this length instead of dividing
    // time itself. The hook to MeetFloor runs inside it.
    bt_->world.stepSimulation(step, 0, step);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        // Applied before the write-back, so the scene sees the corrected position.
        PushOut(bodies_[i]);
        WriteBack(bodies_[i]);
    }
    // Adds the pairs Bullet found to the overlaps MeetGrid has recorded since Begin.
    tracker_->Scan(bt_->dispatcher);
    DispatchEntries();
    met_ = false;
    // Counts up only after the reporting, because the order of each entry and the ends of sweeps
    // use this step's number.
    ++steps_;
}

// A plain function the world can call. It fits SolvedHook only as long as btScalar is float.
void PhysicsWorld::MeetFloor(void* world, float step) {
    static_cast<PhysicsWorld*>(world)->MeetFloor(step);
}

// Lets the floor stop the bodies. It runs when velocities already hold gravity and Bullet's
// contacts but positions are not yet integrated, so changing the velocity is enough to keep a body
// from going into a box.
void PhysicsWorld::MeetFloor(float step) {
    if (floorCount_ == 0) {
        return;
    }
    for (Rigidbody* body : bodies_) {
        if (body->isKinematic_ || body->solids_.empty() || !MeetsFloor(body->filteredLayer_)) {
            continue;
        }
        btRigidBody* b = body->body_.get();
        const btTransform& frame = b->getWorldTransform();
        // A speed of 10 and a step of 0.02 give a travel of 0.2 plus the skin, so boxes up to 0.25
        // away are considered.
        const glm::vec3 velocity = ToGlm(b->getLinearVelocity());
        // Boxes farther than the body can go in this step cannot stop it.
        const float travel = glm::length(velocity) * step + kFloorSkin;
        const int layer = ValidLayer(body->filteredLayer_);
        const uint32_t mask = static_cast<uint32_t>(MaskOf(layer));
        int count = 0;
        for (Collider* solid : body->solids_) {
            // The solids of a body share one buffer; once it is full, the remaining ones add no
            // contacts.
            if (solid->inWorld_ && count < kMostFloorContacts) {
                const btTransform at =
                    body->direct_ ? frame
                                  : frame * ToBt(solid->relativePosition_, solid->relativeRotation_);
                count += FloorContactsOf(solid, at, travel, layer, mask, &contacts_[static_cast<size_t>(count)],
                                         kMostFloorContacts - count);
            }
        }
        // Resolve returns the new velocity and leaves a shift in pushOut_, which PushOut applies
        // after Bullet's step rather than moving the body in the middle of it.
        if (count > 0) {
            const glm::vec3 resolved =
                FloorGrid::Resolve(velocity, contacts_.data(), count, step, &body->pushOut_);
            b->setLinearVelocity(ToBt(resolved));
        }
    }
}

// Adds at most `capacity` contacts and returns how many. Solids that are neither spheres nor boxes
// get none from the floor grid.
int PhysicsWorld::FloorContactsOf(const Collider* solid, const btTransform& at, float travel,
                                  int layer, uint32_t mask, FloorContact* out, int capacity) {
    const btCollisionShape* shape = solid->shape_.get();
    const glm::vec3 center = ToGlm(at.getOrigin());
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const float radius = static_cast<const btSphereShape*>(shape)->getRadius();
        return floor_->BallContacts(center, radius, travel, layer, mask, out, capacity);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        return 0;
    }
    // A turned box meets the floor as its bounds do.
    glm::vec3 half = ToGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
    if (!IsUpright(ToGlm(at.getRotation()))) {
        btVector3 low;
        btVector3 high;
        // Named with its class so that the plain box's bounds are used, not an override's wider
        // ones. A cube of half size 1 turned 45 degrees about the vertical gets half extents of
        // about (1.41, 1, 1.41).
        static_cast<const btBoxShape*>(shape)->btBoxShape::getAabb(at, low, high);
        half = 0.5f * ToGlm(high - low);
    }
    return floor_->BoxContacts(center, half, glm::vec3(travel), layer, mask, out, capacity);
}

// Moves the body by the shift MeetFloor left and clears it, so it is applied once.
void PhysicsWorld::PushOut(Rigidbody* body) {
    if (body->pushOut_ == glm::vec3(0.0f)) {
        return;
    }
    btTransform frame = body->body_->getWorldTransform();
    frame.setOrigin(frame.getOrigin() + ToBt(body->pushOut_));
    body->body_->setWorldTransform(frame);
    body->pushOut_ = glm::vec3(0.0f);
}

void PhysicsWorld::MeetGrid() {
    if (grid_->Count() == 0 && floorCount_ == 0 && boxes_->Count() == 0) {
        return;
    }
    for (Rigidbody* body : bodies_) {
        const btTransform& frame = body->body_->getWorldTransform();
        for (Collider* solid : body->solids_) {
            if (solid->inWorld_) {
                // A solid is filtered by its body's layer, as the body is in Bullet as a whole; a
                // rider below goes by its own.
                MeetGrid(solid,
                         body->direct_ ? frame
                                       : frame * ToBt(solid->relativePosition_, solid->relativeRotation_),
                         body->filteredLayer_);
            }
        }
        for (Collider* trigger : body->triggers_) {
            if (trigger->inWorld_) {
                MeetGrid(trigger, trigger->object_->getWorldTransform(), trigger->filteredLayer_);
            }
        }
    }
    // The wide sensors have read this step's placements.
    grid_->ClearMoved();
}

// Called when a collider is unregistered, detached or leaves with its body, not when it goes out
// only to change its filter.
void PhysicsWorld::ForgetOverlaps(uint32_t colliderId, int gridSlot) {
    tracker_->Forget(colliderId);
    wide_->Forget(colliderId, gridSlot);
    sweeps_->Left(colliderId, reporting_ ? reportingOrder_ : EntryOrder::Last());
}

// The entries of a sweeping trigger sphere are asked for here: once Record has taken it for a
// step, MeetGrid adds no grid overlaps for it, so those are not reported through OnTriggerEnter.
void PhysicsWorld::SweptEntries(const Collider* trigger, std::vector<SweptEntry>* out) {
    sweeps_->Entries(trigger->id_, out);
}

bool PhysicsWorld::NearestSwept(const Collider* trigger, const glm::vec3& point, SweptEntry* nearest) {
    return sweeps_->Nearest(trigger->id_, point, nearest);
}

void PhysicsWorld::RestartSweep(const Collider* trigger) {
    sweeps_->Restart(trigger->id_);
}

// Finds what one solid or rider overlaps among the volumes Bullet does not hold. Shapes other than
// spheres and boxes are passed over.
void PhysicsWorld::MeetGrid(Collider* mover, const btTransform& at, int layer) {
    const btCollisionShape* shape = mover->shape_.get();
    const int type = shape->getShapeType();
    if (type != SPHERE_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE) {
        return;
    }
    btVector3 low;
    btVector3 high;
    shape->getAabb(at, low, high);
    const int valid = ValidLayer(layer);
    // Only triggers look for overlaps with floor boxes; solids meet those as contacts in the other
    // MeetFloor.
    if (mover->isTrigger_ && MeetsFloor(valid)) {
        MeetFloor(mover, at, valid, ToGlm(low), ToGlm(high));
    }
    if (boxes_->Count() > 0) {
        MeetBoxes(mover, at, valid);
    }
    if (grid_->Count() == 0) {
        return;
    }
    const btVector3 origin = at.getOrigin();
    const bool ball = type == SPHERE_SHAPE_PROXYTYPE;
    const btScalar own = ball ? static_cast<const btSphereShape*>(shape)->getRadius() : 0.0f;
    // Two short cuts for trigger spheres come before the plain search. If the sweep or the wide
    // sensor takes the sphere, it is finished for this step; if either declines, the search below
    // does the work.
    if (ball && mover->isTrigger_ && mover->sweeping_ &&
        sweeps_->Record(mover->id_, origin, own, low, high, valid,
                        static_cast<uint32_t>(MaskOf(valid)), steps_)) {
        return;
    }
    if (ball && mover->isTrigger_ && own >= WideTriggers::kWide &&
        wide_->Meet(mover, origin, own, low, high, valid, static_cast<uint32_t>(MaskOf(valid)),
                    steps_, *grid_, *tracker_)) {
        return;
    }
    const btVector3 half = ball ? btVector3(0.0f, 0.0f, 0.0f)
                                : static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    grid_->Near(ToGlm(low), ToGlm(high), valid, static_cast<uint32_t>(MaskOf(valid)),
                [&](Collider* other, const glm::vec3& center, float radius) {
                    const btVector3 c = ToBt(center);
                    bool inside = false;
                    if (ball) {
                        // The bounds only narrowed the search; this is the real test. Radii 1 and
                        // 0.5 reach 1.5: centres 1.4 apart overlap, as 1.96 is less than 2.25,
                        // while spheres that just touch do not.
                        const btScalar reach = own + radius;
                        inside = (c - origin).length2() < reach * reach;
                    } else {
                        // Measures from the ball's centre to the nearest point of the box in the
                        // box's own frame. With half extents of 1, a centre at (1.3, 0, 0) is 0.3
                        // from the point (1, 0, 0), so a ball of radius 0.5 overlaps. A centre
                        // inside the box is its own nearest point, at distance 0.
                        const btVector3 local = at.invXform(c);
                        const btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()),
                                                std::clamp(local.y(), -half.y(), half.y()),
                                                std::clamp(local.z(), -half.z(), half.z()));
                        inside = (local - nearest).length2() < radius * radius;
                    }
                    if (inside) {
                        tracker_->AddOverlap(mover, other);
                    }
                });
}

void PhysicsWorld::MeetFloor(Collider* trigger, const btTransform& at, int layer,
                             const glm::vec3& low, const glm::vec3& high) {
    const btCollisionShape* shape = trigger->shape_.get();
    const glm::vec3 center = ToGlm(at.getOrigin());
    const bool ball = shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const float radius = ball ? static_cast<const btSphereShape*>(shape)->getRadius() : 0.0f;
    const glm::vec3 half =
        ball ? glm::vec3(0.0f) : ToGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
    // Overlap uses the true turn of a trigger box, unlike FloorContactsOf, which replaces a turned
    // solid by its bounds.
    const glm::quat rotation = ToGlm(at.getRotation());
    floor_->Near(low, high, layer, static_cast<uint32_t>(MaskOf(layer)),
                 [&](Collider* box, const glm::vec3& boxLow, const glm::vec3& boxHigh) {
                     if (ball ? FloorGrid::BallOverlaps(center, radius, boxLow, boxHigh)
                              : FloorGrid::BoxOverlaps(center, rotation, half, boxLow, boxHigh)) {
                         tracker_->AddOverlap(trigger, box);
                     }
                 });
}

void PhysicsWorld::MeetBoxes(Collider* mover, const btTransform& at, int layer) {
    const btCollisionShape* shape = mover->shape_.get();
    const bool ball = shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const uint32_t mask = static_cast<uint32_t>(MaskOf(layer));
    for (Collider* box : boxes_->Boxes()) {
        // The mask comes from the matrix at each call, so these boxes need no refiltering when it
        // changes.
        if ((mask & (1u << ValidLayer(box->filteredLayer_))) == 0) {
            continue;
        }
        const bool inside =
            ball ? TriggerBoxes::BallInside(box, ToGlm(at.getOrigin()),
                                            static_cast<const btSphereShape*>(shape)->getRadius())
                 : TriggerBoxes::BoxInside(
                       box, at,
                       ToGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()));
        if (inside) {
            tracker_->AddOverlap(mover, box);
        }
    }
}

// Covers the dormant riders, which Bullet's ray test cannot see because they are not in its world.
// `direction` must have length 1: the sphere test leaves out the quadratic term's factor, and t is
// used as a distance. `hit` is written only when something is found.
bool PhysicsWorld::RayOnRiders(const glm::vec3& origin, const glm::vec3& direction, float reach,
                               uint32_t layerMask, RaycastHit* hit) const {
    bool found = false;
    float nearest = reach;
    for (const Rigidbody* body : bodies_) {
        for (Collider* trigger : body->triggers_) {
            if (!trigger->dormant_ || (layerMask & (1u << ValidLayer(trigger->filteredLayer_))) == 0) {
                continue;
            }
            const btTransform& at = trigger->object_->getWorldTransform();
            const btCollisionShape* shape = trigger->shape_.get();
            // In the volume's own frame; a ray starting inside does not hit it.
            const glm::vec3 from = ToGlm(at.invXform(ToBt(origin)));
            // The transposed basis is the inverse rotation. A direction is only turned, not
            // shifted like the origin above.
            const glm::vec3 along = ToGlm(at.getBasis().transpose() * ToBt(direction));
            float t = -1.0f;
            glm::vec3 normal(0.0f);
            if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                const float r = static_cast<const btSphereShape*>(shape)->getRadius();
                const float c = glm::dot(from, from) - r * r;
                const float b = glm::dot(from, along);
                // Outside the sphere, heading towards it, and with a real solution. For a centre 5
                // ahead and radius 1, b is -5 and c is 24, so the root is 1 and the near side is
                // hit at 4.
                if (c > 0.0f && b < 0.0f && b * b - c >= 0.0f) {
                    t = -b - std::sqrt(b * b - c);
                    normal = glm::normalize(from + along * t);
                }
            } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                const glm::vec3 half = ToGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
                if (!TriggerBoxes::RayIntoBox(from, along, half, reach, &t, &normal)) {
                    t = -1.0f;
                }
            }
            if (t >= 0.0f && t < nearest) {
                nearest = t;
                found = true;
                if (hit != nullptr) {
                    hit->collider = trigger;
                    hit->distance = t;
                    hit->point = origin + direction * t;
                    hit->normal = ToGlm(at.getBasis() * ToBt(normal));
                }
            }
        }
    }
    return found;
}

// Tells the objects about this step's new overlaps, after the bodies have been written back, so
// handlers see the positions at the end of the step.
void PhysicsWorld::DispatchEntries() {
    const std::vector<TriggerTracker::Entry>& entries = tracker_->Entries();
    reporting_ = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        Collider* a = entries[i].a;
        Collider* b = entries[i].b;
        // A handler of an earlier entry may have switched one of them off: that entry is void.
        if (!a->inWorld_ || !b->inWorld_) {
            continue;
        }
        ++entriesReported_;
        // If the handlers remove a collider, EndInGrid and ForgetOverlaps stamp its end with this
        // entry.
        reportingOrder_ = {steps_, a->id_, b->id_};
        Notify(a, b);
        Notify(b, a);
    }
    reporting_ = false;
}

void PhysicsWorld::Notify(Collider* self, Collider* other) {
    GameObject* own = self->Owner();
    // Read before anything is delivered, because a handler may detach the collider. The body's
    // object is told too, but only if it is a different one, so no object gets the same entry
    // twice from one call.
    GameObject* bodyObject = self->attached_ != nullptr ? self->attached_->Owner() : nullptr;
    Deliver(own, other);
    if (bodyObject != nullptr && bodyObject != own) {
        Deliver(bodyObject, other);
    }
}

void PhysicsWorld::Deliver(GameObject* object, Collider* other) {
    if (object->IsDestroyed() || !object->ActiveInHierarchy()) {
        return;
    }
    // The count is read again on each turn, as a handler may add or remove components.
    for (int i = 0; i < object->ComponentCount(); ++i) {
        object->ComponentAt(i)->OnTriggerEnter(other);
    }
}

void PhysicsWorld::OnObjectDestroyed(GameObject* object) {
    watch_->Forget(object);
}

// --- Queries ------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit* hit, bool hitTriggers) {
    const float length = glm::length(direction);
    // Written as negations so that NaN is refused along with zero and negative values.
    if (!(length > 1e-6f) || !(maxDistance > 0.0f)) {
        return false;
    }
    // Objects moved since the last step are hit where they stand now, not where the step left
    // them.
    SyncFromScene();
    RefreshBodyBounds(layerMask);
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * (reach / length));
    LayerRay ray(from, to, layerMask, hitTriggers);
    bt_->world.rayTest(from, to, ray);
    RaycastHit nearest;
    bool found = ray.hasHit();
    if (found) {
        nearest.collider = TriggerTracker::ColliderOf(ray.m_collisionObject, ray.child);
        nearest.point = ToGlm(ray.m_hitPointWorld);
        nearest.normal = ToGlm(ray.m_hitNormalWorld);
        // The ray sent to Bullet is exactly `reach` long, so the fraction turns into a distance
        // whatever the length of `direction`.
        nearest.distance = ray.m_closestHitFraction * reach;
    }
    const glm::vec3 unit = direction / length;
    RaycastHit other;
    // Merges the holders' answers. Each further search gets the nearest distance so far as its
    // limit, which cuts its work, and on a tie the earlier find stays.
    const auto closer = [&](bool hitOther) {
        if (hitOther && (!found || other.distance < nearest.distance)) {
            nearest = other;
            found = true;
        }
    };
    closer(floorCount_ > 0 && floor_->Raycast(origin, unit, found ? nearest.distance : reach, layerMask, &other));
    // These three holders contain only triggers, so a ray for solids skips them.
    if (hitTriggers) {
        closer(dormantCount_ > 0 &&
               RayOnRiders(origin, unit, found ? nearest.distance : reach, layerMask, &other));
        closer(grid_->Raycast(origin, unit, found ? nearest.distance : reach, layerMask, &other));
        closer(boxes_->Count() > 0 &&
               boxes_->Raycast(origin, unit, found ? nearest.distance : reach, layerMask, &other));
    }
    // On a miss `hit` is left as it was, and a null `hit` just asks whether something is there.
    if (found && hit != nullptr) {
        *hit = nearest;
    }
    return found;
}

}  // namespace arena
