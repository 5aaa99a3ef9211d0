#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace arena {

class ArenaLayout;

// Where the bodies start and where a fallen body ends: the spawn tiles and the
// kill volume of assets/arena/spawns.json, checked against the floor grid.
class SpawnLayout {
public:
    struct Tile {
        int column = 0;
        int row = 0;
    };

    std::vector<Tile> spawns;  // the first is also the respawn point
    float depth = 10.0f;       // the kill volume's top, this far below the tile tops
    float thickness = 8.0f;    // its height
    float margin = 120.0f;     // how far it reaches beyond the floor on every side (bodies jump off the edge)

    // Reads the file and checks every spawn against the floor. On failure returns false with error naming
    // the file and field, and out holds the fallback: spawns spread over the floor, default volume.
    static bool Load(const std::string& path, const ArenaLayout& floor, SpawnLayout& out, std::string& error);
    // The game's own file; a broken one is logged once and the fallback is used.
    static SpawnLayout Game(const ArenaLayout& floor);
    // Spawns spread evenly over the tiles of the floor (at least kMinSpawns when the floor has that many).
    static SpawnLayout Fallback(const ArenaLayout& floor);

    static constexpr const char* kFile = "arena/spawns.json";
    static constexpr int kMinSpawns = 7;  // one per player, so nobody starts on top of another
};

}  // namespace arena
