#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace arena {

// The arena as the designer laid it out: the floor grid of assets/arena/floor.json
// (size, spacing, which cells hold inner or edge tiles) and the three pickup
// layouts of assets/arena/pickups.json (a gem or magnet on a tile). Read once at
// start; every field is checked, and a broken file is reported by file and field.
class ArenaLayout {
public:
    enum class Cell : char { Empty, Inner, Edge };
    enum class Pickup : char { Gem, Magnet };
    struct Item {
        Pickup kind = Pickup::Gem;
        int32_t column = 0;
        int32_t row = 0;
    };
    struct Variant {
        std::string name;
        std::vector<Item> items;  // in map order: row by row, column by column
        int32_t MagnetCount() const;
    };

    int32_t columns = 0;
    int32_t rows = 0;
    float spacing = 2.0f;            // distance between neighbouring tile centres on X and Z
    glm::vec2 origin{0.0f};          // X and Z of the tile at column 0, row 0
    float tileHeight = 2.0f;         // Y of a ready tile, its top surface (block_initOffset, not in the file)
    float gemHeight = 1.0f;          // a gem's height above the tile top
    float magnetHeight = 1.0f;       // a magnet's height above the tile top
    glm::vec4 gemColor{1.0f};        // the pickups' colours ("#RRGGBB" in the file)
    glm::vec4 magnetColor{1.0f};
    glm::vec4 magnetTipColor{1.0f};
    std::vector<Cell> cells;         // row-major, rows x columns
    std::vector<Variant> variants;   // exactly three

    // Cell at column c, row r; Empty outside the grid.
    Cell At(int32_t column, int32_t row) const;
    // The world position of the tile object at column c, row r (on the tile top).
    glm::vec3 TilePosition(int32_t column, int32_t row) const;
    // The middle of the grid at tile height, and the grid's extent on X and Z.
    glm::vec3 Centre() const;
    glm::vec2 Size() const;
    int32_t TileCount() const;

    // Reads both files into out. On failure returns false and error names the file and field.
    static bool Load(const std::string& floorPath, const std::string& pickupsPath, ArenaLayout& out,
                     std::string& error);
    // The same from the files' texts; floorName and pickupsName stand for the files in messages.
    static bool FromText(const std::string& floorName, const std::string& floorText, const std::string& pickupsName,
                         const std::string& pickupsText, ArenaLayout& out, std::string& error);
    // Reads the game's own layout from the assets folder, once. The program calls it before
    // anything else and refuses to start when it fails: error names the file and the field.
    static bool LoadGame(std::string& error);
    // The game's layout (read on first use). Asking for it when it cannot be read is the
    // program's own slip, since the start was refused; then a plain round floor stands in.
    static const ArenaLayout& Game();
    // The stand-in: a round floor of about 300 tiles with the same pickups three times.
    static ArenaLayout BuiltIn();

    static constexpr const char* kFloorFile = "arena/floor.json";
    static constexpr const char* kPickupsFile = "arena/pickups.json";
    static constexpr int32_t kVariantCount = 3;

private:
    static ArenaLayout& Loaded();
};

}  // namespace arena
