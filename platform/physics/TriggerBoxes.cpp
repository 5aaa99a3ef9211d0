/*
 * Keeps a short list of static trigger boxes and tests balls, boxes and rays against them
 * directly. Each listed collider stores its own index in the list, so removal needs no search. The
 * tests first carry the other shape into the trigger box's frame, where the box is upright and
 * centred on the origin.
 */
#include "platform/physics/TriggerBoxes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <btBulletCollisionCommon.h>

#include "platform/core/SwapRemove.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FloorGrid.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {
namespace {

using bullet::ToBt;
using bullet::ToGlm;

}  // namespace

// Includes Bullet's collision margin, so the half edges reach the box's full size. The cast relies
// on the shape being a box.
glm::vec3 TriggerBoxes::HalfOf(const Collider* box) {
    return ToGlm(static_cast<const btBoxShape*>(box->shape_.get())->getHalfExtentsWithMargin());
}

const btTransform& TriggerBoxes::FrameOf(const Collider* box) {
    return box->object_->getWorldTransform();
}

// A refused box keeps its negative slot, so removing it later does nothing.
bool TriggerBoxes::Add(Collider* box) {
    if (box->boxSlot_ >= 0) {
        return true;
    }
    if (Count() >= kMost) {
        return false;
    }
    box->boxSlot_ = Count();
    boxes_.push_back(box);
    return true;
}

void TriggerBoxes::Remove(Collider* box) {
    const int slot = box->boxSlot_;
    if (slot < 0) {
        return;
    }
    // The order does not matter: the tracker sorts the overlaps it is given.
    SwapRemove(boxes_, static_cast<size_t>(slot), [](Collider* c) -> int& { return c->boxSlot_; });
    box->boxSlot_ = -1;
}

// The clamp gives the point of the box nearest to the centre. With half edges of 1, a centre at
// (3, 0, 0) is 2 away, and radius 2 gives 4 < 4: touching, no overlap.
bool TriggerBoxes::BallInside(const Collider* box, const glm::vec3& center, float radius) {
    const glm::vec3 local = ToGlm(FrameOf(box).invXform(ToBt(center)));
    const glm::vec3 half = HalfOf(box);
    const glm::vec3 out = local - glm::clamp(local, -half, half);
    return glm::dot(out, out) < radius * radius;
}

bool TriggerBoxes::BoxInside(const Collider* box, const btTransform& at, const glm::vec3& half) {
    // In the trigger box's frame it stands upright at the origin; the other box turns as it
    // turns relative to it.
    const btTransform relative = FrameOf(box).inverseTimes(at);
    const glm::vec3 own = HalfOf(box);
    return FloorGrid::BoxOverlaps(ToGlm(relative.getOrigin()), ToGlm(relative.getRotation()), half,
                                  -own, own);
}

bool TriggerBoxes::RayIntoBox(const glm::vec3& from, const glm::vec3& along, const glm::vec3& half,
                              float reach, float* t, glm::vec3* normal) {
    if (!glm::any(glm::greaterThan(glm::abs(from), half))) {
        return false;  // starts inside
    }
    // Each axis narrows the stretch of ray between its two faces. With half edges of 1, from (-3,
    // 0, 0) along +x, x gives 2 to 4 and the others change nothing: t is 2, the normal -x.
    float enter = 0.0f;
    float leave = reach;
    int axisIn = -1;
    for (int axis = 0; axis < 3 && enter <= leave; ++axis) {
        // Parallel to these faces: dividing is avoided, and a start outside them ends the search.
        if (std::abs(along[axis]) < 1e-12f) {
            if (std::abs(from[axis]) > half[axis]) {
                leave = -1.0f;
            }
            continue;
        }
        float a = (-half[axis] - from[axis]) / along[axis];
        float z = (half[axis] - from[axis]) / along[axis];
        if (a > z) {
            std::swap(a, z);
        }
        if (a > enter) {
            enter = a;
            axisIn = axis;
        }
        leave = std::min(leave, z);
    }
    if (axisIn < 0 || enter > leave) {
        return false;
    }
    *t = enter;
    *normal = glm::vec3(0.0f);
    (*normal)[axisIn] = along[axisIn] > 0.0f ? -1.0f : 1.0f;
    return true;
}

bool TriggerBoxes::Raycast(const glm::vec3& origin, const glm::vec3& direction, float reach,
                           uint32_t layerMask, RaycastHit* hit) const {
    bool found = false;
    float nearest = reach;
    for (const Collider* box : boxes_) {
        if ((layerMask & (1u << PhysicsWorld::ValidLayer(box->filteredLayer_))) == 0) {
            continue;
        }
        const btTransform& at = FrameOf(box);
        const glm::vec3 from = ToGlm(at.invXform(ToBt(origin)));
        // The direction is turned but not shifted and keeps its length, so t is also the distance
        // in the world.
        const glm::vec3 along = ToGlm(at.getBasis().transpose() * ToBt(direction));
        float t = 0.0f;
        glm::vec3 normal(0.0f);
        // The nearest entry so far becomes the reach for the boxes still to come.
        if (RayIntoBox(from, along, HalfOf(box), nearest, &t, &normal) && t < nearest) {
            nearest = t;
            found = true;
            if (hit != nullptr) {
                hit->collider = const_cast<Collider*>(box);
                hit->distance = t;
                hit->point = origin + direction * t;
                hit->normal = ToGlm(at.getBasis() * ToBt(normal));
            }
        }
    }
    return found;
}

}  // namespace arena
