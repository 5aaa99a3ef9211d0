#include "platform/physics/TriggerSweeps.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerGrid.h"

namespace arena {
namespace {

constexpr size_t kSlotRoom = 4096;  // an arena's balls, so that nothing grows in play

EntryOrder OrderOf(long step, uint32_t one, uint32_t other) {
    return one < other ? EntryOrder{step, one, other} : EntryOrder{step, other, one};
}

}  // namespace

TriggerSweeps::TriggerSweeps(TriggerGrid& grid) : grid_(grid) {
    sweeps_.resize(kMostSweeps);
    for (Sweep& s : sweeps_) {
        s.path.reserve(kPathRoom);
        s.done.reserve(kEntryRoom);
    }
    placed_.reserve(kSlotRoom);
    seen_.reserve(kSlotRoom);
    ended_.reserve(kEntryRoom);
    stretches_.reserve(kPathRoom / kStretch + 1);
    nearby_.reserve(kEntryRoom);
    candidates_.reserve(kEntryRoom);
}

TriggerSweeps::Sweep* TriggerSweeps::Find(uint32_t id) {
    for (Sweep& s : sweeps_) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

bool TriggerSweeps::Record(uint32_t sensorId, const btVector3& origin, float own,
                           const btVector3& low, const btVector3& high, int layer, uint32_t mask,
                           long step) {
    if (sensorId == 0) {
        return false;
    }
    Sweep* s = Find(sensorId);
    if (s == nullptr) {
        s = Find(0);
        if (s == nullptr) {
            return false;
        }
        s->id = sensorId;
        s->hasBefore = false;
    }
    if (!s->open && !s->path.empty()) {
        // Back on without a restart: the path it left keeps its entries.
        Finish(*s, &s->done);
        s->path.clear();
        s->hasBefore = false;
    }
    s->open = true;
    s->path.push_back({step, origin, bullet::ToGlm(low), bullet::ToGlm(high), own, layer, mask,
                       EntryOrder::Last()});
    Recount();
    return true;
}

void TriggerSweeps::Placed(int slot, long firstStep, const glm::vec3& where) {
    const size_t at = static_cast<size_t>(slot);
    if (placed_.size() <= at) {
        placed_.resize(at + 1);
    }
    placed_[at] = {firstStep, where};
}

void TriggerSweeps::Ending(int slot, long lastStep,
                           const EntryOrder& until) {
    if (on_ == 0) {
        return;
    }
    const TriggerGrid::Volume& v = grid_.At(slot);
    const size_t at = static_cast<size_t>(slot);
    if (v.ball == nullptr || at >= placed_.size() || lastStep < placed_[at].since) {
        return;  // never met where it stood
    }
    // Kept only when a sweep on now may have met it there.
    bool wanted = false;
    for (const Sweep& s : sweeps_) {
        if (s.path.empty() || lastStep < s.path.front().step) {
            continue;
        }
        for (const Step* at_ : {&s.path.front(), &s.path.back()}) {
            wanted = wanted || ((at_->mask & (1u << v.layer)) != 0 && (v.mask & (1u << at_->layer)) != 0);
        }
    }
    if (!wanted) {
        return;
    }
    ended_.push_back({v.ball, v.ball->id_, v.center, v.radius, v.layer, v.mask, placed_[at].since,
                      lastStep, until, placed_[at].where});
}

void TriggerSweeps::Left(uint32_t sensorId, const EntryOrder& until) {
    Sweep* s = sensorId == 0 ? nullptr : Find(sensorId);
    if (s == nullptr || !s->open) {
        return;
    }
    s->open = false;
    if (!s->path.empty() && until.step == s->path.back().step) {
        s->path.back().until = until;  // it left while its last step's entries were reported
    }
}

void TriggerSweeps::Entries(uint32_t sensorId, std::vector<SweptEntry>* out) {
    out->clear();
    Sweep* s = sensorId == 0 ? nullptr : Find(sensorId);
    if (s == nullptr) {
        return;
    }
    out->insert(out->end(), s->done.begin(), s->done.end());
    Finish(*s, out);
}

void TriggerSweeps::Restart(uint32_t sensorId) {
    Sweep* s = sensorId == 0 ? nullptr : Find(sensorId);
    if (s == nullptr) {
        return;
    }
    s->done.clear();
    s->hasBefore = s->open && !s->path.empty();
    if (s->hasBefore) {
        // Still on: what it overlaps at its last step is no new entry at the next.
        s->before = s->path.back();
    }
    s->path.clear();
    Recount();
}

void TriggerSweeps::Drop(uint32_t sensorId) {
    Sweep* s = sensorId == 0 ? nullptr : Find(sensorId);
    if (s == nullptr) {
        return;
    }
    s->id = 0;
    s->open = false;
    s->path.clear();
    s->done.clear();
    s->hasBefore = false;
    Recount();
}

// Every placement in reach of the path, present or ended, is tested against it.
void TriggerSweeps::Finish(Sweep& s, std::vector<SweptEntry>* out) {
    if (s.path.empty()) {
        return;
    }
    BeginTests(s);
    ForPresent(s, [&](int slot) { Tested(s, PresentStand(slot), true, out); });
    TestEnded(s, out);
}

bool TriggerSweeps::Nearest(uint32_t sensorId, const glm::vec3& point, SweptEntry* nearest) {
    Sweep* s = sensorId == 0 ? nullptr : Find(sensorId);
    if (s == nullptr) {
        return false;
    }
    bool found = false;
    float distance = 0.0f;
    const auto consider = [&](const std::vector<SweptEntry>& entries) {
        for (const SweptEntry& e : entries) {
            const float d = glm::distance(point, e.position);
            if (!found || d < distance || (d == distance && e.order < nearest->order)) {
                found = true;
                distance = d;
                *nearest = e;
            }
        }
    };
    consider(s->done);
    if (s->path.empty()) {
        return found;
    }
    BeginTests(*s);
    nearby_.clear();
    TestEnded(*s, &nearby_);
    consider(nearby_);
    // The balls in reach, nearest first: once one is farther than the nearest entry found, none
    // after it can be nearer. Those as near are all tested, for the one reported first.
    candidates_.clear();
    ForPresent(*s, [&](int slot) {
        candidates_.push_back({glm::distance(point, placed_[static_cast<size_t>(slot)].where), slot});
    });
    // Most often the nearest ball is an entry: picking the next by a look over the list costs
    // less than ordering it.
    while (!candidates_.empty()) {
        size_t pick = 0;
        for (size_t i = 1; i < candidates_.size(); ++i) {
            if (candidates_[i].distance < candidates_[pick].distance) {
                pick = i;
            }
        }
        const Candidate next = candidates_[pick];
        candidates_[pick] = candidates_.back();
        candidates_.pop_back();
        if (found && next.distance > distance) {
            break;
        }
        nearby_.clear();
        Tested(*s, PresentStand(next.slot), true, &nearby_);
        consider(nearby_);
    }
    return found;
}

void TriggerSweeps::BeginTests(const Sweep& s) {
    Stretches(s);
    if (seen_.size() < static_cast<size_t>(grid_.SlotCount())) {
        seen_.resize(static_cast<size_t>(grid_.SlotCount()), 0);
    }
    ++stamp_;
}

// Calls visit(slot) for each grid ball whose bounds meet the path's on a layer it meets, once.
template <class Visit>
void TriggerSweeps::ForPresent(const Sweep& s, Visit&& visit) {
    glm::vec3 low = s.path.front().low;
    glm::vec3 high = s.path.front().high;
    for (const Step& at : s.path) {
        low = glm::min(low, at.low);
        high = glm::max(high, at.high);
    }
    int layer = -1;
    uint32_t mask = 0;
    for (const Step& at : s.path) {
        if (at.layer == layer && at.mask == mask) {
            continue;
        }
        layer = at.layer;
        mask = at.mask;
        grid_.Near(low, high, layer, mask, [&](Collider* ball, const glm::vec3&, float) {
            const int slot = TriggerGrid::SlotOf(ball);
            if (seen_[static_cast<size_t>(slot)] != stamp_) {
                seen_[static_cast<size_t>(slot)] = stamp_;
                visit(slot);
            }
        });
    }
}

TriggerSweeps::Stand TriggerSweeps::PresentStand(int slot) const {
    const TriggerGrid::Volume& v = grid_.At(slot);
    const size_t i = static_cast<size_t>(slot);
    const Placing placing = i < placed_.size() ? placed_[i] : Placing{};
    return {v.ball, v.ball->id_, v.center, v.radius, v.layer, v.mask, placing.since,
            std::numeric_limits<long>::max(), EntryOrder::Last(), placing.where};
}

void TriggerSweeps::TestEnded(const Sweep& s, std::vector<SweptEntry>* out) const {
    const long first = s.path.front().step;
    const long last = s.path.back().step;
    for (const Stand& stand : ended_) {
        if (stand.last >= first && stand.since <= last) {
            Tested(s, stand, false, out);
        }
    }
}

// The first step the stand overlaps the trigger and did not the step before is its entry.
void TriggerSweeps::Tested(const Sweep& s, const Stand& stand, bool present,
                           std::vector<SweptEntry>* out) const {
    const std::vector<Step>& path = s.path;
    size_t i = static_cast<size_t>(
        std::partition_point(path.begin(), path.end(),
                             [&](const Step& at) { return at.step < stand.since; }) -
        path.begin());
    if (i == path.size() || path[i].step > stand.last) {
        return;
    }
    bool wasIn = InBefore(s, i, stand);
    long previous = path[i].step - 1;
    while (i < path.size() && path[i].step <= stand.last) {
        const Stretch& stretch = stretches_[i / kStretch];
        if (Beyond(stretch, stand)) {
            // Out of reach of the whole stretch.
            i = std::min(path.size(), stretch.end);
            wasIn = false;
            previous = path[i - 1].step;
            continue;
        }
        const Step& at = path[i];
        const bool in = Overlaps(at, stand);
        if (in && !(wasIn && previous == at.step - 1)) {
            const EntryOrder order = OrderOf(at.step, s.id, stand.id);
            // An entry after either left in the middle of its step's reports never came; neither
            // stands there after that step.
            if (order <= at.until && (at.step != stand.last || order <= stand.until)) {
                // A ball taken away since may be gone: only where it stood is kept.
                out->push_back({present ? stand.ball : nullptr, stand.position, order});
            }
            return;
        }
        wasIn = in;
        previous = at.step;
        ++i;
    }
}

// A stretch of kStretch steps is held by a ball round the mean of its centres: a grid ball
// farther than that from the mean overlaps none of its trigger balls.
void TriggerSweeps::Stretches(const Sweep& s) {
    stretches_.clear();
    const std::vector<Step>& path = s.path;
    for (size_t begin = 0; begin < path.size(); begin += kStretch) {
        const size_t end = std::min(path.size(), begin + kStretch);
        btVector3 middle(0.0f, 0.0f, 0.0f);
        for (size_t i = begin; i < end; ++i) {
            middle += path[i].origin;
        }
        middle /= static_cast<btScalar>(end - begin);
        btScalar reach = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            reach = std::max(reach, (path[i].origin - middle).length() + path[i].own);
        }
        stretches_.push_back({middle, reach, end});
    }
}

bool TriggerSweeps::Beyond(const Stretch& stretch, const Stand& stand) {
    // Far wider than the rounding of the distances the steps compare.
    constexpr btScalar kSlack = 0.01f;
    const btScalar reach = stretch.reach + stand.radius + kSlack;
    return (bullet::ToBt(stand.center) - stretch.middle).length2() > reach * reach;
}

// Whether the ball overlapped the trigger at the step just before path[i], where the ball stood
// then: a ball placed again where it overlaps, or a trigger restarted over it, makes no entry.
bool TriggerSweeps::InBefore(const Sweep& s, size_t i, const Stand& stand) const {
    const Step* before = i > 0 ? &s.path[i - 1] : (s.hasBefore ? &s.before : nullptr);
    if (before == nullptr || before->step != s.path[i].step - 1) {
        return false;
    }
    if (stand.since <= before->step) {
        return Overlaps(*before, stand);
    }
    const Stand* earlier = StandAt(stand.id, before->step);
    return earlier != nullptr && Overlaps(*before, *earlier);
}

const TriggerSweeps::Stand* TriggerSweeps::StandAt(uint32_t id, long step) const {
    for (const Stand& stand : ended_) {
        if (stand.id == id && stand.since <= step && step <= stand.last) {
            return &stand;
        }
    }
    return nullptr;
}

// The ended placements are kept while a path may still read them.
void TriggerSweeps::Recount() {
    on_ = 0;
    long oldest = std::numeric_limits<long>::max();
    for (const Sweep& s : sweeps_) {
        if (!s.path.empty()) {
            ++on_;
            oldest = std::min(oldest, s.path.front().step);
        }
        if (s.hasBefore) {
            oldest = std::min(oldest, s.before.step);  // a restart's step before the path
        }
    }
    if (ended_.empty()) {
        return;
    }
    if (on_ == 0) {
        ended_.clear();
        return;
    }
    if (ended_.front().last < oldest) {
        ended_.erase(std::remove_if(ended_.begin(), ended_.end(),
                                    [oldest](const Stand& stand) { return stand.last < oldest; }),
                     ended_.end());
    }
}

// The grid query's tests, in its arithmetic: the layers, the bounds, then the centre distance.
bool TriggerSweeps::Overlaps(const Step& at, const Stand& stand) {
    if ((at.mask & (1u << stand.layer)) == 0 || (stand.mask & (1u << at.layer)) == 0) {
        return false;
    }
    const glm::vec3& c = stand.center;
    const float r = stand.radius;
    if (c.x + r < at.low.x || c.x - r > at.high.x || c.y + r < at.low.y || c.y - r > at.high.y ||
        c.z + r < at.low.z || c.z - r > at.high.z) {
        return false;
    }
    const btScalar squared = (bullet::ToBt(c) - at.origin).length2();
    const btScalar reach = at.own + r;
    return squared < reach * reach;
}

}  // namespace arena
