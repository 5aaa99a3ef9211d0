#pragma once

#include <cstdint>
#include <vector>

class btDispatcher;
class btCollisionObject;

namespace arena {

class Collider;

// Finds the trigger entries of a step from every finder of overlaps: the ones
// the grids and the trigger boxes found (AddOverlap), the entries the wide
// triggers worked out from overlaps they keep themselves (AddEntry), and what
// Bullet still holds, read from the contact manifolds after the step (Scan). A
// manifold's pair counts as overlapping when one of its contact points is inside
// the other volume (distance below zero): broadphase pairs alone would report
// boxes that merely touch, entries from neighbouring lanes and before the volume
// is reached. An overlap that was not there after the previous step is an entry;
// the step's entries come out in id order, whichever finder found them.
//
// The buffers are kept between steps, so a running match allocates nothing here.
class TriggerTracker {
public:
    struct Entry {
        Collider* a = nullptr;  // the collider with the lower id
        Collider* b = nullptr;
    };

    TriggerTracker();

    // A step's overlaps: Begin, any overlaps found elsewhere (AddOverlap), then Scan reads
    // Bullet's; Entries() then lists the ones that began, in id order.
    void Begin();
    void AddOverlap(Collider* a, Collider* b);
    // An entry found elsewhere, by a finder that keeps its own overlaps (WideTriggers).
    void AddEntry(Collider* a, Collider* b);
    void Scan(btDispatcher& dispatcher);
    const std::vector<Entry>& Entries() const { return entries_; }
    // The collider left the simulation: its overlaps end now, and a return is a new entry.
    void Forget(uint32_t colliderId);
    // The collider behind a Bullet object of ours; childIndex picks a child of a body's shape.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);

private:
    struct Pair {
        uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
    };
    std::vector<Pair> current_;
    std::vector<uint64_t> previous_;
    std::vector<Entry> entries_;
    std::vector<Entry> began_;  // AddEntry's, since Begin
};

}  // namespace arena
