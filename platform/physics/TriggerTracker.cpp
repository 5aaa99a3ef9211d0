/*
 * Turns the overlaps of one physics step into entries: pairs of colliders that overlap now and did
 * not at the last scan. Begin empties the step's lists, AddOverlap and AddEntry may then fill
 * them, and Scan adds the overlaps found in Bullet's contact manifolds before comparing them with
 * the pairs kept from the scan before. Begin has to come ahead of each Scan, or the last step's
 * pairs would count as still overlapping.
 */
#include "platform/physics/TriggerTracker.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/ObjectKinds.h"
#include "platform/physics/Rigidbody.h"

namespace arena {

TriggerTracker::TriggerTracker() {
    // A bot's landing sensor overlaps a few hundred tile volumes at once.
    current_.reserve(4096);
    previous_.reserve(4096);
    entries_.reserve(2048);
    began_.reserve(2048);  // as many as entries_: a switched-on sensor enters all it reaches
}

// A body marked direct_ answers with its first solid whatever the index; otherwise childIndex
// picks from solids_, and an index out of range gives null, which Scan skips.
Collider* TriggerTracker::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kKindCollider) {
        return static_cast<Collider*>(object->getUserPointer());
    }
    if (object->getUserIndex() != kKindBody) {
        return nullptr;
    }
    const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
    if (body->direct_) {
        return body->solids_.empty() ? nullptr : body->solids_.front();
    }
    if (childIndex < 0 || childIndex >= static_cast<int>(body->solids_.size())) {
        return nullptr;
    }
    return body->solids_[static_cast<size_t>(childIndex)];
}

void TriggerTracker::Begin() {
    current_.clear();
    began_.clear();
}

// These pairs go straight to the entries without being compared with previous_, and they are not
// remembered for the next scan.
void TriggerTracker::AddEntry(Collider* c0, Collider* c1) {
    if (c1->id_ < c0->id_) {
        std::swap(c0, c1);
    }
    began_.push_back({c0, c1});
}

void TriggerTracker::AddOverlap(Collider* c0, Collider* c1) {
    if (c1->id_ < c0->id_) {
        std::swap(c0, c1);
    }
    // The lower id fills the high half, so ids 7 and 3 in either order give 3 * 2^32 + 7, and
    // sorting by key sorts by first id, then second.
    current_.push_back({(static_cast<uint64_t>(c0->id_) << 32) | c1->id_, c0, c1});
}

void TriggerTracker::Scan(btDispatcher& dispatcher) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->hasContactResponse() && o1->hasContactResponse()) {
            continue;  // two solids: a touch, not a trigger overlap
        }
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            // Bullet keeps points that are still apart; only a negative distance means the shapes
            // penetrate.
            if (point.getDistance() >= 0.0f) {
                continue;
            }
            Collider* c0 = ColliderOf(o0, point.m_index0);
            Collider* c1 = ColliderOf(o1, point.m_index1);
            if (c0 != nullptr && c1 != nullptr && c0 != c1) {
                AddOverlap(c0, c1);
            }
            break;
        }
    }
    std::sort(current_.begin(), current_.end(),
              [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
    entries_.clear();
    // Both lists are sorted, so one forward walk is enough: with keys 5 and 9 before and 5, 7 and
    // 9 now, only 7 is an entry.
    size_t seen = 0;
    for (const Pair& p : current_) {
        while (seen < previous_.size() && previous_[seen] < p.key) {
            ++seen;
        }
        if (seen == previous_.size() || previous_[seen] != p.key) {
            entries_.push_back({p.a, p.b});
        }
    }
    if (!began_.empty()) {
        entries_.insert(entries_.end(), began_.begin(), began_.end());
        // Restores the id order that the appended pairs broke.
        std::sort(entries_.begin(), entries_.end(), [](const Entry& x, const Entry& y) {
            return x.a->id_ != y.a->id_ ? x.a->id_ < y.a->id_ : x.b->id_ < y.b->id_;
        });
    }
    previous_.clear();
    for (const Pair& p : current_) {
        previous_.push_back(p.key);
    }
}

void TriggerTracker::Forget(uint32_t colliderId) {
    // Removal keeps the rest sorted, as Scan's walk needs. A forgotten pair that still overlaps is
    // an entry again at the next scan.
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                   [colliderId](uint64_t key) {
                                       return static_cast<uint32_t>(key >> 32) == colliderId ||
                                              static_cast<uint32_t>(key) == colliderId;
                                   }),
                    previous_.end());
}

}  // namespace arena
