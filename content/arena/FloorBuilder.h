#pragma once

namespace arena {

struct ArenaContext;

// The floor: the tile grid and the pickups in their three layouts, as assets/arena/ lays them out.
class FloorBuilder {
public:
    static void Build(ArenaContext& context);
};

}  // namespace arena
