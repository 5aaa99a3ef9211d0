/*
 * Turns a JSON file into spawn tiles and a kill volume that fit a given floor grid, or works out a
 * substitute from the grid itself. Loading runs in stages, spawns before volume, and the first
 * failed stage stops the rest. Results gather in a local layout, so a half-read file never reaches
 * the caller, who gets either everything from the file or the whole fallback.
 */
#include "content/arena/SpawnLayout.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/arena/ArenaLayout.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"

namespace arena {

namespace {

using nlohmann::json;

bool ReadTile(const json& entry, const ArenaLayout& floor, SpawnLayout::Tile& tile) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer() || !entry[1].is_number_integer()) {
        return false;
    }
    const auto column = entry[0].get<int64_t>();
    const auto row = entry[1].get<int64_t>();
    // The range check runs on the 64-bit values, before the casts to int, so a huge number cannot
    // wrap into a valid index.
    if (column < 0 || row < 0 || column >= floor.columns || row >= floor.rows) {
        return false;
    }
    tile.column = static_cast<int>(column);
    tile.row = static_cast<int>(row);
    return floor.At(tile.column, tile.row) != ArenaLayout::Cell::Empty;
}

bool ReadSpawns(DataFile& file, const ArenaLayout& floor, SpawnLayout& out) {
    const json* list = file.Array(file.Root(), "spawns");
    if (list == nullptr) {
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        SpawnLayout::Tile tile;
        const std::string field = "spawns[" + std::to_string(i) + "]";
        if (!ReadTile((*list)[i], floor, tile)) {
            return file.Problem(field, "must be [column, row] of a floor tile");
        }
        for (const SpawnLayout::Tile& seen : out.spawns) {
            if (seen.column == tile.column && seen.row == tile.row) {
                return file.Problem(field, "names a tile listed before");
            }
        }
        out.spawns.push_back(tile);
    }
    if (static_cast<int>(out.spawns.size()) < SpawnLayout::kMinSpawns) {
        return file.Problem("spawns", "needs at least " + std::to_string(SpawnLayout::kMinSpawns) + " tiles");
    }
    return true;
}

bool ReadVolume(DataFile& file, SpawnLayout& out) {
    const json* volume = file.Object(file.Root(), "killVolume");
    // Dereferences volume unchecked, so it may only be called after the null test that leads the
    // return expression below.
    auto number = [&file, volume](const char* key, float low, float high, float& value) {
        const std::string field = std::string("killVolume.") + key;
        const auto it = volume->find(key);
        return it == volume->end() ? file.Problem(field, "missing") : file.Number(*it, field, low, high, value);
    };
    // The depth keeps the volume below the tiles' bottoms.
    return volume != nullptr && number("depth", 1.0f, 100.0f, out.depth) &&
           number("thickness", 1.0f, 100.0f, out.thickness) && number("margin", 0.0f, 1000.0f, out.margin);
}

}  // namespace

bool SpawnLayout::Load(const std::string& path, const ArenaLayout& floor, SpawnLayout& out, std::string& error) {
    SpawnLayout read;
    DataFile file = DataFile::AtPath(path);
    const bool ok = file.Ok() && ReadSpawns(file, floor, read) && ReadVolume(file, read);
    error = file.Error();
    // The floor must be usable even when the file is not, since the fallback is built from it.
    out = ok ? read : Fallback(floor);
    return ok;
}

SpawnLayout SpawnLayout::Game(const ArenaLayout& floor) {
    SpawnLayout layout;
    std::string error;
    if (!Load(Assets::Path(kFile), floor, layout, error)) {
        Log::Line("SPAWN LAYOUT " + error + "; using spawn points spread over the floor");
    }
    return layout;
}

SpawnLayout SpawnLayout::Fallback(const ArenaLayout& floor) {
    SpawnLayout layout;
    std::vector<Tile> tiles;
    for (int row = 0; row < floor.rows; ++row) {
        for (int column = 0; column < floor.columns; ++column) {
            if (floor.At(column, row) == ArenaLayout::Cell::Inner) {
                tiles.push_back(Tile{column, row});
            }
        }
    }
    // A floor without Inner cells gives no spawns at all, so callers can receive an empty list.
    if (tiles.empty()) {
        return layout;
    }
    // The middle tile first: every fallen body comes back at the first point.
    const size_t count = std::min(tiles.size(), static_cast<size_t>(kMinSpawns + 1));
    layout.spawns.push_back(tiles[tiles.size() / 2]);
    // Steps evenly through the row-by-row list, skipping the middle tile already taken. With 90
    // tiles, count is 8, the first spawn is index 45, and k from 1 to 7 adds 10, 20 and so on to
    // 70. With 7 tiles, index 3 comes first and k = 4 hits it again, so k must run up to count to
    // collect all 7.
    for (size_t k = 1; layout.spawns.size() < count && k <= count; ++k) {
        const Tile t = tiles[(k * tiles.size()) / (count + 1)];
        if (t.column != layout.spawns[0].column || t.row != layout.spawns[0].row) {
            layout.spawns.push_back(t);
        }
    }
    return layout;
}

}  // namespace arena
