#pragma once

namespace arena {

struct ArenaContext;

// The floor: tile grid, pickups and their layouts, spawn points and the kill volume.
class FloorBuilder {
public:
    static void Build(ArenaContext& context);
};

}  // namespace arena
