#include "platform/physics/WideTriggers.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerGrid.h"
#include "platform/physics/TriggerTracker.h"

namespace arena {
namespace {

using bullet::ToBt;
using bullet::ToGlm;

bool ById(const auto& x, const auto& y) { return x.id < y.id; }

}  // namespace

WideTriggers::WideTriggers() {
    sensors_.resize(kMostSensors);
    for (Sensor& s : sensors_) {
        s.rim.reserve(1024);
        s.onRim.reserve(4096);
        s.inside.reserve(1024);
    }
    fresh_.reserve(1024);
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
        spare->id = id;
        spare->step = -2;
        spare->inside.clear();
    }
    return spare;
}

bool WideTriggers::Meet(Collider* mover, const btVector3& origin, float own,
                        const btVector3& low, const btVector3& high, int layer, uint32_t mask,
                        long step, TriggerGrid& grid, TriggerTracker& tracker) {
    Sensor* s = mover->id_ == 0 ? nullptr : SensorFor(mover->id_, step);
    if (s == nullptr) {
        return false;
    }
    const Query q{mover, origin, own, low, high, layer, mask};
    const bool followed = s->step == step - 1;
    if (!followed) {
        s->inside.clear();  // it met nothing last step: every overlap now is an entry
    }
    s->step = step;
    if (followed && !s->stale && s->changes == grid.Changes() && s->own == own && s->layer == layer &&
        s->mask == mask && (origin - s->anchor).length() < kSkin) {
        Follow(*s, q, grid, tracker);
    } else {
        Ask(*s, q, grid, tracker);
    }
    return true;
}

void WideTriggers::Ask(Sensor& s, const Query& q, TriggerGrid& grid, TriggerTracker& tracker) {
    s.changes = grid.Changes();
    s.stale = false;
    s.own = q.own;
    s.layer = q.layer;
    s.mask = q.mask;
    s.anchor = q.origin;
    ++s.serial;
    if (s.onRim.size() < static_cast<size_t>(grid.SlotCount())) {
        s.onRim.resize(static_cast<size_t>(grid.SlotCount()), 0);
    }
    s.rim.clear();
    fresh_.clear();
    const btVector3 skin(kSkin, kSkin, kSkin);
    grid.Near(ToGlm(q.low - skin), ToGlm(q.high + skin), q.layer, q.mask,
              [&](Collider* ball, const glm::vec3&, float) {
                  const int slot = TriggerGrid::SlotOf(ball);
                  const bool in = Overlaps(grid, slot, q);
                  if (in) {
                      fresh_.push_back({ball->id_, ball});
                  }
                  if (NearRim(grid, slot, s)) {
                      s.rim.push_back({slot, in});
                      s.onRim[static_cast<size_t>(slot)] = s.serial;
                  }
              });
    std::sort(fresh_.begin(), fresh_.end(), ById<Inside, Inside>);
    size_t seen = 0;
    for (const Inside& now : fresh_) {
        while (seen < s.inside.size() && s.inside[seen].id < now.id) {
            ++seen;
        }
        if (seen == s.inside.size() || s.inside[seen].id != now.id) {
            Enter(q.mover, now.other, tracker);
        }
    }
    s.inside.swap(fresh_);
}

void WideTriggers::Follow(Sensor& s, const Query& q, TriggerGrid& grid, TriggerTracker& tracker) {
    if (s.onRim.size() < static_cast<size_t>(grid.SlotCount())) {
        s.onRim.resize(static_cast<size_t>(grid.SlotCount()), 0);
    }
    // Taken away: no longer overlapping. A ball placed back since is among the moved below, and
    // one that was overlapping and still is makes no new entry, as when the grid is asked.
    for (const TriggerGrid::Removal& gone : grid.Removed()) {
        auto at = std::lower_bound(s.inside.begin(), s.inside.end(), Inside{gone.id, nullptr},
                                   ById<Inside, Inside>);
        if (at != s.inside.end() && at->id == gone.id && !PlacedAgain(grid, gone.id)) {
            s.inside.erase(at);
        }
        if (s.onRim[static_cast<size_t>(gone.slot)] == s.serial) {
            s.onRim[static_cast<size_t>(gone.slot)] = 0;
            s.rim.erase(std::find_if(s.rim.begin(), s.rim.end(),
                                     [&](const Near& n) { return n.slot == gone.slot; }));
        }
    }
    for (const int slot : grid.Moved()) {
        if (s.onRim[static_cast<size_t>(slot)] == s.serial) {
            continue;  // read below
        }
        Collider* ball = grid.At(slot).ball;
        const bool in = Overlaps(grid, slot, q);
        Set(s, ball, in, q, tracker);
        if (NearRim(grid, slot, s)) {
            s.rim.push_back({slot, in});
            s.onRim[static_cast<size_t>(slot)] = s.serial;
        }
    }
    for (Near& n : s.rim) {
        const bool in = Overlaps(grid, n.slot, q);
        if (in != n.in) {
            n.in = in;
            Set(s, grid.At(n.slot).ball, in, q, tracker);
        }
    }
}

bool WideTriggers::PlacedAgain(const TriggerGrid& grid, uint32_t id) {
    for (const int slot : grid.Moved()) {
        if (grid.At(slot).ball->id_ == id) {
            return true;
        }
    }
    return false;
}

bool WideTriggers::Overlaps(const TriggerGrid& grid, int slot, const Query& q) {
    const TriggerGrid::Volume& v = grid.At(slot);
    // The grid query's tests, in its order and arithmetic.
    if (v.ball == nullptr || (q.mask & (1u << v.layer)) == 0 || (v.mask & (1u << q.layer)) == 0) {
        return false;
    }
    const glm::vec3 low = ToGlm(q.low);
    const glm::vec3 high = ToGlm(q.high);
    if (v.center.x + v.radius < low.x || v.center.x - v.radius > high.x ||
        v.center.y + v.radius < low.y || v.center.y - v.radius > high.y ||
        v.center.z + v.radius < low.z || v.center.z - v.radius > high.z) {
        return false;
    }
    const btVector3 c = ToBt(v.center);
    const btScalar reach = q.own + v.radius;
    return (c - q.origin).length2() < reach * reach;
}

bool WideTriggers::NearRim(const TriggerGrid& grid, int slot, const Sensor& s) const {
    const TriggerGrid::Volume& v = grid.At(slot);
    const float distance = (ToBt(v.center) - s.anchor).length();
    return std::abs(distance - (s.own + v.radius)) <= kSkin + kSlack;
}

void WideTriggers::Set(Sensor& s, Collider* other, bool in, const Query& q,
                       TriggerTracker& tracker) {
    const Inside key{other->id_, other};
    auto at = std::lower_bound(s.inside.begin(), s.inside.end(), key, ById<Inside, Inside>);
    const bool was = at != s.inside.end() && at->id == key.id;
    if (in && !was) {
        s.inside.insert(at, key);
        Enter(q.mover, other, tracker);
    } else if (!in && was) {
        s.inside.erase(at);
    }
}

void WideTriggers::Enter(Collider* mover, Collider* other, TriggerTracker& tracker) {
    tracker.AddEntry(mover, other);
}

void WideTriggers::Forget(uint32_t colliderId) {
    for (Sensor& s : sensors_) {
        if (s.id == 0) {
            continue;
        }
        if (s.id == colliderId) {
            s.id = 0;
            s.inside.clear();
            continue;
        }
        auto at = std::lower_bound(s.inside.begin(), s.inside.end(), Inside{colliderId, nullptr},
                                   ById<Inside, Inside>);
        if (at != s.inside.end() && at->id == colliderId) {
            // A ball still in the grid is entered again when next met.
            s.stale = TriggerGrid::SlotOf(at->other) >= 0 || s.stale;
            s.inside.erase(at);
        }
    }
}

}  // namespace arena
