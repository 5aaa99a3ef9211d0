#include "platform/physics/WideTriggers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SwapRemove.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerGrid.h"
#include "platform/physics/TriggerTracker.h"

namespace arena {
namespace {

using bullet::ToBt;

constexpr size_t kSlotRoom = 4096;  // an arena's balls, so that no sensor grows in play

}  // namespace

WideTriggers::WideTriggers() {
    sensors_.resize(kMostSensors);
    for (Sensor& s : sensors_) {
        s.near.reserve(1024);
        s.flags.reserve(kSlotRoom);
        s.nearAt.reserve(kSlotRoom);
    }
    carried_.reserve(64);
}

WideTriggers::Sensor* WideTriggers::SensorFor(uint32_t id, long step) {
    Sensor* spare = nullptr;
    for (Sensor& s : sensors_) {
        if (s.id == id) {
            return &s;
        }
        // A sensor that missed a step has nothing worth keeping.
        if (spare == nullptr && (s.id == 0 || s.step < step - 1)) {
            spare = &s;
        }
    }
    if (spare != nullptr) {
        Clear(*spare);
        spare->id = id;
        spare->step = -2;
    }
    return spare;
}

void WideTriggers::Clear(Sensor& s) {
    for (const NearBall& n : s.near) {
        s.flags[static_cast<size_t>(n.slot)] = 0;
    }
    s.near.clear();
    s.box = Box{};
    s.path = 0.0;
}

void WideTriggers::Fit(Sensor& s, const TriggerGrid& grid) {
    const size_t slots = static_cast<size_t>(grid.SlotCount());
    if (s.flags.size() < slots) {
        s.flags.resize(slots, 0);
        s.nearAt.resize(slots, -1);
    }
}

bool WideTriggers::Meet(Collider* mover, const btVector3& origin, float own,
                        const btVector3& low, const btVector3& high, int layer, uint32_t mask,
                        long step, TriggerGrid& grid, TriggerTracker& tracker) {
    Sensor* s = mover->id_ == 0 ? nullptr : SensorFor(mover->id_, step);
    if (s == nullptr) {
        return false;
    }
    Fit(*s, grid);
    const Query q{mover, origin, own, low, high, layer, mask};
    const bool followed = s->step == step - 1;
    s->step = step;
    if (followed) {
        s->path += static_cast<double>((origin - s->last).length());
        TakeRemovals(*s, grid);
    } else {
        Clear(*s);  // it met nothing last step: every overlap now is an entry
    }
    s->last = origin;
    const bool same = followed && s->changes == grid.Changes() && s->own == own &&
                      s->layer == layer && s->mask == mask;
    // The box holds every ball the bounds can touch while they stay inside it; rising or sinking
    // (a landing sensor goes mostly up) never takes them out.
    if (same && low.x() >= s->box.x0 && high.x() <= s->box.x1 && low.z() >= s->box.z0 &&
        high.z() <= s->box.z1) {
        Follow(*s, q, grid, tracker);
    } else {
        Anchor(*s, q, !same, grid, tracker);
    }
    carried_.clear();
    return true;
}

void WideTriggers::TakeRemovals(Sensor& s, const TriggerGrid& grid) {
    // Taken away: no longer overlapping. A ball placed back since is among the moved, and one that
    // was overlapping and still is makes no new entry, as when the grid is asked.
    for (const TriggerGrid::Removal& gone : grid.Removed()) {
        const size_t slot = static_cast<size_t>(gone.slot);
        if ((s.flags[slot] & kNear) == 0 ||
            s.near[static_cast<size_t>(s.nearAt[slot])].id != gone.id) {
            continue;
        }
        if ((s.flags[slot] & kIn) != 0 && PlacedAgain(grid, gone.id)) {
            carried_.push_back(gone.id);
        }
        DropNear(s, gone.slot);
    }
}

void WideTriggers::Follow(Sensor& s, const Query& q, TriggerGrid& grid, TriggerTracker& tracker) {
    for (const int slot : grid.Moved()) {
        if ((s.flags[static_cast<size_t>(slot)] & kNear) == 0) {
            if (!Meets(grid, slot, q) || !InBox(grid, slot, s.box)) {
                continue;  // cannot reach the sensor before it anchors again
            }
            AddNear(s, slot, grid);
        }
        TestNow(s, slot);
    }
    TestDue(s, q, grid, tracker);
}

void WideTriggers::Anchor(Sensor& s, const Query& q, bool whole, TriggerGrid& grid,
                          TriggerTracker& tracker) {
    const Box old = s.box;
    const Box fresh = GrownBounds(q);
    s.changes = grid.Changes();
    s.own = q.own;
    s.layer = q.layer;
    s.mask = q.mask;
    s.box = fresh;
    if (whole) {
        // A new radius, layer or mask: no ball's last test holds.
        for (const NearBall& n : s.near) {
            TestNow(s, n.slot);
        }
    } else {
        // Placed since the last step, anywhere: kept if the new bounds hold it.
        for (const int slot : grid.Moved()) {
            if ((s.flags[static_cast<size_t>(slot)] & kNear) == 0) {
                if (!Meets(grid, slot, q)) {
                    continue;
                }
                AddNear(s, slot, grid);
            }
            TestNow(s, slot);
        }
    }
    // From the back, so that a ball dropped is replaced by one already looked at.
    for (size_t i = s.near.size(); i-- > 0;) {
        const int slot = s.near[i].slot;
        if (!Meets(grid, slot, q) || !InBox(grid, slot, fresh)) {
            DropNear(s, slot);  // out of reach: no longer overlapping
        }
    }
    ReadNewStrips(s, q, old, whole, grid);
    TestDue(s, q, grid, tracker);
}

// The balls of the grown bounds that were not in the old ones: all of them when the bounds are
// read whole or the two do not overlap.
void WideTriggers::ReadNewStrips(Sensor& s, const Query& q, const Box& old, bool whole,
                                 TriggerGrid& grid) {
    const Box fresh = s.box;
    const bool overlapping =
        fresh.x0 <= old.x1 && fresh.x1 >= old.x0 && fresh.z0 <= old.z1 && fresh.z1 >= old.z0;
    if (whole || !overlapping) {
        ReadStrip(s, q, fresh, grid);
        return;
    }
    // Every ball in the new bounds but not the old overlaps one of these.
    if (fresh.x1 > old.x1) {
        ReadStrip(s, q, {old.x1, fresh.x1, fresh.z0, fresh.z1}, grid);
    }
    if (fresh.x0 < old.x0) {
        ReadStrip(s, q, {fresh.x0, old.x0, fresh.z0, fresh.z1}, grid);
    }
    if (fresh.z1 > old.z1) {
        ReadStrip(s, q, {fresh.x0, fresh.x1, old.z1, fresh.z1}, grid);
    }
    if (fresh.z0 < old.z0) {
        ReadStrip(s, q, {fresh.x0, fresh.x1, fresh.z0, old.z0}, grid);
    }
}

void WideTriggers::ReadStrip(Sensor& s, const Query& q, const Box& strip, TriggerGrid& grid) {
    constexpr float kAnyHeight = std::numeric_limits<float>::infinity();
    // A new ball is due at once (AddNear); TestDue tests it.
    grid.Near(glm::vec3(strip.x0, -kAnyHeight, strip.z0), glm::vec3(strip.x1, kAnyHeight, strip.z1),
              q.layer, q.mask, [&](Collider* ball, const glm::vec3&, float) {
                  const int slot = TriggerGrid::SlotOf(ball);
                  if ((s.flags[static_cast<size_t>(slot)] & kNear) == 0) {
                      AddNear(s, slot, grid);
                  }
              });
}

void WideTriggers::TestDue(Sensor& s, const Query& q, const TriggerGrid& grid,
                           TriggerTracker& tracker) {
    // Since a ball's test the sensor has gone at most the path gone since, so the ball is still
    // at least its distance from the rim then, less that, off the rim: it cannot have crossed
    // before the path reaches its due. kSlack covers the rounding.
    const double now = s.path + kSlack;
    for (NearBall& n : s.near) {
        if (n.due > now) {
            continue;
        }
        const TriggerGrid::Volume& v = grid.At(n.slot);
        // The grid query's tests, in its arithmetic; the overlap test and the distance from the
        // rim share one distance.
        const btScalar squared = (ToBt(v.center) - q.origin).length2();
        const btScalar reach = q.own + v.radius;
        uint8_t& f = s.flags[static_cast<size_t>(n.slot)];
        if (squared < reach * reach && Meets(v, q) && InBounds(v, q)) {
            if ((f & kIn) == 0) {
                f |= kIn;
                if (!Carried(v.ball->id_)) {
                    tracker.AddEntry(q.mover, v.ball);
                }
            }
        } else {
            f &= static_cast<uint8_t>(~kIn);
        }
        n.due = s.path + static_cast<double>(std::abs(btSqrt(squared) - reach));
    }
}

void WideTriggers::AddNear(Sensor& s, int slot, const TriggerGrid& grid) {
    const size_t at = static_cast<size_t>(slot);
    s.nearAt[at] = static_cast<int>(s.near.size());
    s.near.push_back({slot, grid.At(slot).ball->id_, -std::numeric_limits<double>::infinity()});
    s.flags[at] = kNear;
}

void WideTriggers::DropNear(Sensor& s, int slot) {
    SwapRemove(s.near, static_cast<size_t>(s.nearAt[static_cast<size_t>(slot)]),
               [&s](const NearBall& n) -> int& { return s.nearAt[static_cast<size_t>(n.slot)]; });
    s.flags[static_cast<size_t>(slot)] = 0;
}

void WideTriggers::TestNow(Sensor& s, int slot) {
    s.near[static_cast<size_t>(s.nearAt[static_cast<size_t>(slot)])].due =
        -std::numeric_limits<double>::infinity();
}

WideTriggers::Box WideTriggers::GrownBounds(const Query& q) {
    const btVector3 skin(kSkin, kSkin, kSkin);
    const btVector3 low = q.low - skin;
    const btVector3 high = q.high + skin;
    return {low.x(), high.x(), low.z(), high.z()};
}

bool WideTriggers::Meets(const TriggerGrid& grid, int slot, const Query& q) {
    return Meets(grid.At(slot), q);
}

bool WideTriggers::Meets(const TriggerGrid::Volume& v, const Query& q) {
    return v.ball != nullptr && (q.mask & (1u << v.layer)) != 0 && (v.mask & (1u << q.layer)) != 0;
}

bool WideTriggers::InBox(const TriggerGrid& grid, int slot, const Box& box) {
    const TriggerGrid::Volume& v = grid.At(slot);
    // The grid query's bounds test, on the ground plane.
    return !(v.center.x + v.radius < box.x0 || v.center.x - v.radius > box.x1 ||
             v.center.z + v.radius < box.z0 || v.center.z - v.radius > box.z1);
}

bool WideTriggers::InBounds(const TriggerGrid::Volume& v, const Query& q) {
    const glm::vec3 low = bullet::ToGlm(q.low);
    const glm::vec3 high = bullet::ToGlm(q.high);
    return !(v.center.x + v.radius < low.x || v.center.x - v.radius > high.x ||
             v.center.y + v.radius < low.y || v.center.y - v.radius > high.y ||
             v.center.z + v.radius < low.z || v.center.z - v.radius > high.z);
}

bool WideTriggers::PlacedAgain(const TriggerGrid& grid, uint32_t id) {
    for (const int slot : grid.Moved()) {
        if (grid.At(slot).ball->id_ == id) {
            return true;
        }
    }
    return false;
}

bool WideTriggers::Carried(uint32_t id) const {
    return !carried_.empty() && std::find(carried_.begin(), carried_.end(), id) != carried_.end();
}

void WideTriggers::Forget(uint32_t colliderId, int gridSlot) {
    for (Sensor& s : sensors_) {
        if (s.id == 0) {
            continue;
        }
        if (s.id == colliderId) {
            Clear(s);
            s.id = 0;
            continue;
        }
        const size_t slot = static_cast<size_t>(gridSlot);
        if (gridSlot >= 0 && slot < s.flags.size() && (s.flags[slot] & kNear) != 0 &&
            s.near[static_cast<size_t>(s.nearAt[slot])].id == colliderId) {
            DropNear(s, gridSlot);
        }
    }
}

}  // namespace arena
