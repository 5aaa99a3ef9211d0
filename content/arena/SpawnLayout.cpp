#include "content/arena/SpawnLayout.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/arena/ArenaLayout.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace arena {

namespace {

using nlohmann::json;

bool Fail(const std::string& path, const std::string& field, const std::string& problem, std::string& error) {
    error = path + ": field \"" + field + "\": " + problem;
    return false;
}

bool ReadTile(const json& entry, const ArenaLayout& floor, SpawnLayout::Tile& tile) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer() || !entry[1].is_number_integer()) {
        return false;
    }
    const auto column = entry[0].get<int64_t>();
    const auto row = entry[1].get<int64_t>();
    if (column < 0 || row < 0 || column >= floor.columns || row >= floor.rows) {
        return false;
    }
    tile.column = static_cast<int>(column);
    tile.row = static_cast<int>(row);
    return floor.At(tile.column, tile.row) != ArenaLayout::Cell::Empty;
}

bool ReadNumber(const json& parent, const char* key, float low, float high, float& out) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_number()) {
        return false;
    }
    const double value = it->get<double>();
    if (!std::isfinite(value) || value < low || value > high) {
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ReadSpawns(const json& root, const std::string& path, const ArenaLayout& floor, SpawnLayout& out,
                std::string& error) {
    const auto list = root.find("spawns");
    if (list == root.end() || !list->is_array()) {
        return Fail(path, "spawns", "missing or not a list", error);
    }
    for (size_t i = 0; i < list->size(); ++i) {
        SpawnLayout::Tile tile;
        if (!ReadTile((*list)[i], floor, tile)) {
            return Fail(path, "spawns[" + std::to_string(i) + "]", "must be [column, row] of a floor tile", error);
        }
        for (const SpawnLayout::Tile& seen : out.spawns) {
            if (seen.column == tile.column && seen.row == tile.row) {
                return Fail(path, "spawns[" + std::to_string(i) + "]", "names a tile listed before", error);
            }
        }
        out.spawns.push_back(tile);
    }
    if (static_cast<int>(out.spawns.size()) < SpawnLayout::kMinSpawns) {
        return Fail(path, "spawns", "needs at least " + std::to_string(SpawnLayout::kMinSpawns) + " tiles", error);
    }
    return true;
}

bool ReadVolume(const json& root, const std::string& path, SpawnLayout& out, std::string& error) {
    const auto volume = root.find("killVolume");
    if (volume == root.end() || !volume->is_object()) {
        return Fail(path, "killVolume", "missing or not an object", error);
    }
    if (!ReadNumber(*volume, "depth", 1.0f, 100.0f, out.depth)) {
        return Fail(path, "killVolume.depth", "must be a number from 1 to 100 (below the tiles' bottoms)", error);
    }
    if (!ReadNumber(*volume, "thickness", 1.0f, 100.0f, out.thickness)) {
        return Fail(path, "killVolume.thickness", "must be a number from 1 to 100", error);
    }
    if (!ReadNumber(*volume, "margin", 0.0f, 1000.0f, out.margin)) {
        return Fail(path, "killVolume.margin", "must be a number from 0 to 1000", error);
    }
    return true;
}

}  // namespace

bool SpawnLayout::Load(const std::string& path, const ArenaLayout& floor, SpawnLayout& out, std::string& error) {
    SpawnLayout read;
    std::string text;
    const RegularFile::Result file = RegularFile::ReadText(path, text);
    if (!file.Ok()) {
        error = path + ": " + file.reason;
        out = Fallback(floor);
        return false;
    }
    const json root = json::parse(text, nullptr, false);
    bool ok = !root.is_discarded() && root.is_object();
    if (!ok) {
        error = path + ": is not a JSON object";
    }
    ok = ok && ReadSpawns(root, path, floor, read, error) && ReadVolume(root, path, read, error);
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
    if (tiles.empty()) {
        return layout;
    }
    // The middle tile first: every fallen body comes back at the first point.
    const size_t count = std::min(tiles.size(), static_cast<size_t>(kMinSpawns + 1));
    layout.spawns.push_back(tiles[tiles.size() / 2]);
    for (size_t k = 1; layout.spawns.size() < count && k <= count; ++k) {
        const Tile t = tiles[(k * tiles.size()) / (count + 1)];
        if (t.column != layout.spawns[0].column || t.row != layout.spawns[0].row) {
            layout.spawns.push_back(t);
        }
    }
    return layout;
}

}  // namespace arena
