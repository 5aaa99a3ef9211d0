#pragma once

namespace arena {

// Bullet's heap, recycled. Bullet allocates and frees small blocks while it
// plays (a broadphase proxy when a volume comes back into play, tree nodes when
// a tile starts or stops moving); routed through free lists per size, those
// blocks are reused, so a warmed-up match takes nothing from the heap here.
// Memory is kept for reuse, never returned. Bullet is used from one thread.
class BulletMemory {
public:
    // Routes Bullet's allocations through the free lists; once per process, before Bullet
    // allocates.
    static void Install();
    // How many times the free lists had to take memory from the heap (flat once play has warmed
    // up).
    static long HeapAllocations();
};

}  // namespace arena
