#include "platform/physics/FloorGrid.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/ObjectKinds.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {
namespace {

constexpr float kCell = 1.0f;         // grid cell edge, in units
constexpr int kMaxCells = 1024;       // larger boxes are not indexed
constexpr float kRim = 0.1f;          // how close to the top edge a contact counts as on it
constexpr float kProbe = 0.05f;       // how far across an edge the neighbour is looked for
constexpr float kSameHeight = 1e-3f;  // tops closer than this are flush
constexpr float kFar = 1000.0f;       // a dropped contact is moved this far apart
constexpr float kReachMargin = 1.5f;  // kept if the body can close it within 1.5 steps
constexpr float kAlwaysKept = 0.05f;  // contacts this close (resting ones) are never dropped

int CellOf(float v) {
    return static_cast<int>(std::floor(v / kCell));
}

// Gives the contact the points a, b (on the manifold's first and second object) and normal n.
void SetContact(btManifoldPoint& cp, const btCollisionObjectWrapper* wa,
                const btCollisionObjectWrapper* wb, const btVector3& a, const btVector3& b,
                const btVector3& n) {
    cp.m_positionWorldOnA = a;
    cp.m_positionWorldOnB = b;
    cp.m_localPointA = wa->getCollisionObject()->getWorldTransform().invXform(a);
    cp.m_localPointB = wb->getCollisionObject()->getWorldTransform().invXform(b);
    cp.m_normalWorldOnB = n;
    cp.m_distance1 = (a - b).dot(n);
}

}  // namespace

FloorGrid::FloorGrid() {
    tops_.reserve(2048);
    cells_.reserve(8192);
}

uint64_t FloorGrid::Key(int cx, int cz) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cz);
}

bool FloorGrid::Place(Collider* box, const glm::vec3& center, const glm::vec3& half) {
    const float x0 = center.x - half.x;
    const float x1 = center.x + half.x;
    const float z0 = center.z - half.z;
    const float z1 = center.z + half.z;
    const int cx0 = CellOf(x0);
    const int cx1 = CellOf(x1);
    const int cz0 = CellOf(z0);
    const int cz1 = CellOf(z1);
    if (static_cast<long>(cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kMaxCells) {
        Remove(box);
        return false;
    }
    int slot = box->floorSlot_;
    if (slot < 0) {
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<int>(tops_.size());
            tops_.emplace_back();
        }
        box->floorSlot_ = slot;
        tops_[static_cast<size_t>(slot)].box = box;
    }
    Top& t = tops_[static_cast<size_t>(slot)];
    t.x0 = x0;
    t.x1 = x1;
    t.z0 = z0;
    t.z1 = z1;
    t.top = center.y + half.y;
    // A sinking tile keeps its cells; only a box that moves sideways is relisted.
    if (t.cx0 != cx0 || t.cx1 != cx1 || t.cz0 != cz0 || t.cz1 != cz1) {
        Unlink(slot);
        t.cx0 = cx0;
        t.cx1 = cx1;
        t.cz0 = cz0;
        t.cz1 = cz1;
        Link(slot);
    }
    return true;
}

void FloorGrid::Remove(Collider* box) {
    const int slot = box->floorSlot_;
    if (slot < 0) {
        return;
    }
    Unlink(slot);
    tops_[static_cast<size_t>(slot)] = Top{};
    free_.push_back(slot);
    box->floorSlot_ = -1;
}

void FloorGrid::Link(int slot) {
    const Top& t = tops_[static_cast<size_t>(slot)];
    for (int cx = t.cx0; cx <= t.cx1; ++cx) {
        for (int cz = t.cz0; cz <= t.cz1; ++cz) {
            cells_[Key(cx, cz)].push_back(slot);
        }
    }
}

void FloorGrid::Unlink(int slot) {
    const Top& t = tops_[static_cast<size_t>(slot)];
    for (int cx = t.cx0; cx <= t.cx1; ++cx) {
        for (int cz = t.cz0; cz <= t.cz1; ++cz) {
            auto it = cells_.find(Key(cx, cz));
            if (it != cells_.end()) {
                std::vector<int>& list = it->second;
                list.erase(std::remove(list.begin(), list.end(), slot), list.end());
            }
        }
    }
}

bool FloorGrid::HasTopAt(float x, float z, float top, int exceptSlot) const {
    auto it = cells_.find(Key(CellOf(x), CellOf(z)));
    if (it == cells_.end()) {
        return false;
    }
    for (const int slot : it->second) {
        const Top& t = tops_[static_cast<size_t>(slot)];
        if (slot == exceptSlot || t.box == nullptr || !t.box->inWorld_) {
            continue;
        }
        if (x >= t.x0 && x <= t.x1 && z >= t.z0 && z <= t.z1 &&
            std::abs(t.top - top) < kSameHeight) {
            return true;
        }
    }
    return false;
}

Collider* FloorGrid::FlatBoxOf(const btCollisionObjectWrapper* wrapper) {
    const btCollisionObject* object = wrapper->getCollisionObject();
    if (object->getUserIndex() != kKindCollider ||
        (object->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) == 0) {
        return nullptr;
    }
    auto* box = static_cast<Collider*>(object->getUserPointer());
    return box != nullptr && box->floorSlot_ >= 0 && box->world_ != nullptr ? box : nullptr;
}

bool FloorGrid::OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                               const btCollisionObjectWrapper* b, int, int) {
    bool boxIsA = true;
    Collider* box = FlatBoxOf(a);
    if (box == nullptr) {
        boxIsA = false;
        box = FlatBoxOf(b);
    }
    if (box == nullptr) {
        return false;
    }
    // Triggers measure true overlaps; only pushing contacts are smoothed.
    const btCollisionObjectWrapper* other = boxIsA ? b : a;
    if (!other->getCollisionObject()->hasContactResponse()) {
        return false;
    }
    box->world_->Floor().Smooth(point, box->floorSlot_, boxIsA, a, b);
    return false;
}

bool FloorGrid::EdgeIsInner(const Top& t, int slot, float px, float pz, int dx, int dz) const {
    const float ex = dx > 0 ? t.x1 + kProbe : t.x0 - kProbe;
    const float ez = dz > 0 ? t.z1 + kProbe : t.z0 - kProbe;
    if (dx != 0 && !HasTopAt(ex, pz, t.top, slot)) {
        return false;
    }
    if (dz != 0 && !HasTopAt(px, ez, t.top, slot)) {
        return false;
    }
    return dx == 0 || dz == 0 || HasTopAt(ex, ez, t.top, slot);
}

void FloorGrid::Smooth(btManifoldPoint& cp, int slot, bool boxIsA,
                       const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) const {
    const Top& t = tops_[static_cast<size_t>(slot)];
    if (OutOfReach(cp, boxIsA, boxIsA ? b : a)) {
        Drop(cp, a, b);
        return;
    }
    const btVector3& p = boxIsA ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
    if (p.y() < t.top - kRim) {
        return;  // a side face: a real wall
    }
    const int dx = p.x() > t.x1 - kRim ? 1 : (p.x() < t.x0 + kRim ? -1 : 0);
    const int dz = p.z() > t.z1 - kRim ? 1 : (p.z() < t.z0 + kRim ? -1 : 0);
    // Near-upright rim contacts count too: the box's rounded edge tilts them a little, and
    // a slight tilt under a fast body lets it sink in.
    if (dx == 0 && dz == 0) {
        return;
    }
    const float px = std::clamp(p.x(), t.x0, t.x1);
    const float pz = std::clamp(p.z(), t.z0, t.z1);
    if (!EdgeIsInner(t, slot, px, pz, dx, dz)) {
        return;
    }
    const btCollisionObjectWrapper* other = boxIsA ? b : a;
    const btTransform& frame = other->getWorldTransform();
    const btVector3& c = frame.getOrigin();
    const bool over = c.x() >= t.x0 && c.x() <= t.x1 && c.z() >= t.z0 && c.z() <= t.z1;
    if (over) {
        if (!other->getCollisionShape()->isConvex()) {
            return;
        }
        const auto* convex = static_cast<const btConvexShape*>(other->getCollisionShape());
        const btVector3 down(0.0f, -1.0f, 0.0f);
        const btVector3 low = frame(convex->localGetSupportingVertex(down * frame.getBasis()));
        const btVector3 onTop(std::clamp(low.x(), t.x0, t.x1), t.top,
                              std::clamp(low.z(), t.z0, t.z1));
        if (boxIsA) {
            SetContact(cp, a, b, onTop, low, down);
        } else {
            SetContact(cp, a, b, low, onTop, -down);
        }
        return;
    }
    // The box under the centre holds the body; this edge must not push it.
    Drop(cp, a, b);
}

bool FloorGrid::OutOfReach(const btManifoldPoint& cp, bool boxIsA,
                           const btCollisionObjectWrapper* other) const {
    // Speculative contacts reach far ahead, but one the body cannot close within this step
    // only costs the solver time; the narrow phase offers it again next step.
    if (cp.m_distance1 <= kAlwaysKept) {
        return false;
    }
    const btRigidBody* body = btRigidBody::upcast(other->getCollisionObject());
    if (body == nullptr) {
        return false;
    }
    // The solver adds this step's gravity to the velocity before it meets the contacts.
    const btVector3 velocity = body->getLinearVelocity() + body->getGravity() * step_;
    const btVector3 fromBox = boxIsA ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB;
    const btScalar closing = -velocity.dot(fromBox);
    return closing * step_ * kReachMargin < cp.m_distance1;
}

void FloorGrid::Drop(btManifoldPoint& cp, const btCollisionObjectWrapper* a,
                     const btCollisionObjectWrapper* b) {
    // Moved out of reach, the point is ignored by the solver and dropped by the manifold's
    // refresh.
    const btVector3 onB = cp.m_positionWorldOnB;
    SetContact(cp, a, b, onB + cp.m_normalWorldOnB * kFar, onB, cp.m_normalWorldOnB);
}

}  // namespace arena
