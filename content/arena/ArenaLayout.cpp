/*
 * Turns a floor file and a pickups file into one checked grid of tiles with its pickup variants,
 * and answers where tiles lie in the world. Load and FromText differ only in where the text comes
 * from: both end in Read, which takes the floor first because each variant is checked against its
 * cells. The first problem stops the reading and becomes the error text. Game and LoadGame share
 * one layout for the whole process, and having at least one tile is what marks it as loaded. When
 * the files cannot be read, Game falls back on a floor computed here.
 */
#include "content/arena/ArenaLayout.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/shell/StaticValues.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/ProgrammerError.h"
#include "platform/storage/DataFile.h"

namespace arena {

namespace {

using nlohmann::json;

constexpr int32_t kMaxCells = 64;       // per side; beyond this a match cannot keep its frame budget
constexpr float kLaneSpacing = StaticValues::kLaneSpacing;
constexpr float kRayLength = 5.0f;      // a pickup finds its tile by a ray this long
constexpr int32_t kMaxMagnets = 98;     // path id 99 means "no magnet" to the bots
constexpr int32_t kBuiltInSide = 20;    // the stand-in floor: 20 x 20 cells, a round floor of about 300 tiles

// An array of exactly count strings of exactly width characters each.
bool Map(DataFile& file, const json& parent, const std::string& key, const std::string& field, int32_t count,
         int32_t width, const json*& out) {
    // On a JSON value that is not an object, find gives end(), so a parent of the wrong type is
    // also reported as a missing key.
    const auto it = parent.find(key);
    if (it == parent.end()) {
        return file.Problem(field, "missing");
    }
    if (!it->is_array() || static_cast<int32_t>(it->size()) != count) {
        return file.Problem(field, "must be a list of " + std::to_string(count) + " rows (one per grid row)");
    }
    for (int32_t r = 0; r < count; ++r) {
        const json& row = (*it)[static_cast<size_t>(r)];
        const std::string rowField = field + "[" + std::to_string(r) + "]";
        if (!row.is_string()) {
            return file.Problem(rowField, "must be a text row");
        }
        // The size is in bytes, so a character outside ASCII counts as several and makes the row
        // too long.
        if (static_cast<int32_t>(row.get_ref<const std::string&>().size()) != width) {
            return file.Problem(rowField, "must have " + std::to_string(width) +
                                              " characters (one per grid column), found " +
                                              std::to_string(row.get_ref<const std::string&>().size()));
        }
    }
    // Points into parent rather than copying, so it may be used only while that document lives. It
    // is set only on success.
    out = &*it;
    return true;
}

// The tolerance absorbs float rounding. With lanes 2 apart, 6 gives 3 lanes and passes, while 5
// gives 2.5, half a lane from the nearest whole number, and fails.
bool IsLaneMultiple(float v) {
    const float lanes = v / kLaneSpacing;
    return std::fabs(lanes - std::round(lanes)) < 1e-4f;
}

// Fills the grid part of the layout. Each step runs only while ok holds, and the sizes are read
// before the tile map because its shape is checked against them. On failure out may be half
// filled, which is why Read passes in a scratch layout.
bool ReadFloor(DataFile& reader, ArenaLayout& out) {
    const json& doc = reader.Root();
    bool ok = reader.Ok() && reader.Int(doc, "columns", 2, kMaxCells, out.columns) &&
              reader.Int(doc, "rows", 2, kMaxCells, out.rows) &&
              reader.Float(doc, "spacing", 0.0f, 100.0f, out.spacing);
    if (ok && out.spacing != kLaneSpacing) {
        ok = reader.Problem("spacing", "must be 2: the bodies keep to lanes 2 units apart");
    }
    if (ok) {
        const auto origin = doc.find("origin");
        if (origin == doc.end()) {
            ok = reader.Problem("origin", "missing");
        } else if (!origin->is_array() || origin->size() != 2) {
            ok = reader.Problem("origin", "must be [x, z], the position of the tile at column 0, row 0");
        } else {
            // The origin is a 2D vector on the floor, so its y holds the world z.
            ok = reader.Number((*origin)[0], "origin[0]", 0.0f, 1000.0f, out.origin.x) &&
                 reader.Number((*origin)[1], "origin[1]", 0.0f, 1000.0f, out.origin.y);
            if (ok && (!IsLaneMultiple(out.origin.x) || !IsLaneMultiple(out.origin.y))) {
                ok = reader.Problem("origin", "must be multiples of 2, so every tile lies on a lane");
            }
        }
    }
    const json* tiles = nullptr;
    ok = ok && Map(reader, doc, "tiles", "tiles", out.rows, out.columns, tiles);
    if (ok) {
        // Cells are stored row by row: with 20 columns, column 3 of row 2 is at index 2 * 20 + 3 =
        // 43. They start as Empty, so a '.' needs no write below.
        out.cells.assign(static_cast<size_t>(out.columns) * static_cast<size_t>(out.rows), ArenaLayout::Cell::Empty);
        for (int32_t r = 0; r < out.rows && ok; ++r) {
            // Map has already shown that each row is a string of the right width, so neither
            // get_ref nor the indexing by column can fail here.
            const std::string& row = (*tiles)[static_cast<size_t>(r)].get_ref<const std::string&>();
            for (int32_t c = 0; c < out.columns && ok; ++c) {
                ArenaLayout::Cell& cell = out.cells[static_cast<size_t>(r * out.columns + c)];
                switch (row[static_cast<size_t>(c)]) {
                    case 'T':
                        cell = ArenaLayout::Cell::Inner;
                        break;
                    case 'E':
                        cell = ArenaLayout::Cell::Edge;
                        break;
                    case '.':
                        break;
                    default:
                        // Clearing ok ends both loops, so the first bad character is the one
                        // reported.
                        ok = reader.Problem("tiles[" + std::to_string(r) + "][" + std::to_string(c) + "]",
                                         "must be 'T' (inner tile), 'E' (edge tile) or '.' (no tile)");
                }
            }
        }
    }
    // LoadGame and Game take a layout without tiles for one not loaded yet, so an empty floor must
    // not pass.
    if (ok && out.TileCount() == 0) {
        ok = reader.Problem("tiles", "must hold at least one tile");
    }
    return ok;
}

// Reads one named pickup map. The floor's columns, rows and cells must be complete by now: the map
// must have the same shape, and each pickup is looked up on the floor. Items are appended row by
// row, left to right.
bool ReadVariant(DataFile& reader, const json& entry, const std::string& field, const ArenaLayout& floor,
                 ArenaLayout::Variant& out) {
    if (!entry.is_object()) {
        return reader.Problem(field, "must be an object with \"name\" and \"map\"");
    }
    const auto name = entry.find("name");
    if (name == entry.end()) {
        return reader.Problem(field + ".name", "missing");
    }
    if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
        return reader.Problem(field + ".name", "must be a non-empty text");
    }
    out.name = name->get<std::string>();
    const json* map = nullptr;
    if (!Map(reader, entry, "map", field + ".map", floor.rows, floor.columns, map)) {
        return false;
    }
    out.items.clear();
    for (int32_t r = 0; r < floor.rows; ++r) {
        const std::string& row = (*map)[static_cast<size_t>(r)].get_ref<const std::string&>();
        for (int32_t c = 0; c < floor.columns; ++c) {
            const char mark = row[static_cast<size_t>(c)];
            const std::string at = field + ".map[" + std::to_string(r) + "][" + std::to_string(c) + "]";
            if (mark == '.') {
                continue;
            }
            if (mark != 'g' && mark != 'M') {
                return reader.Problem(at, "must be 'g' (gem), 'M' (magnet) or '.' (nothing)");
            }
            if (floor.At(c, r) == ArenaLayout::Cell::Empty) {
                return reader.Problem(at, "a pickup must lie on a tile, and the floor has none there");
            }
            out.items.push_back({mark == 'g' ? ArenaLayout::Pickup::Gem : ArenaLayout::Pickup::Magnet, c, r});
        }
    }
    // Counted after the whole map is read, since both limits apply to the variant and not to a
    // row. The upper one keeps 99 free as a path id.
    const int32_t magnets = out.MagnetCount();
    if (magnets == 0) {
        return reader.Problem(field + ".map", "needs at least one magnet 'M': magnets are the bots' destinations");
    }
    if (magnets > kMaxMagnets) {
        return reader.Problem(field + ".map", "holds " + std::to_string(magnets) + " magnets, at most " +
                                               std::to_string(kMaxMagnets) + " are allowed");
    }
    return true;
}

// Needs out to hold a finished floor already, because the variants are checked against it.
bool ReadPickups(DataFile& reader, ArenaLayout& out) {
    const json& doc = reader.Root();
    // Leaves half a unit of the ray to spare: 5.0 - 0.5 makes 4.5 the greatest height accepted.
    const float highest = kRayLength - 0.5f;
    bool ok = reader.Ok() && reader.Float(doc, "gemHeight", 0.1f, highest, out.gemHeight) &&
              reader.Float(doc, "magnetHeight", 0.1f, highest, out.magnetHeight) &&
              reader.Color(doc, "gemColor", out.gemColor) && reader.Color(doc, "magnetColor", out.magnetColor) &&
              reader.Color(doc, "magnetTipColor", out.magnetTipColor);
    if (ok) {
        const auto variants = doc.find("variants");
        if (variants == doc.end()) {
            ok = reader.Problem("variants", "missing");
        } else if (!variants->is_array() || variants->size() != static_cast<size_t>(ArenaLayout::kVariantCount)) {
            // The 3 in this message is plain text and does not follow kVariantCount, so change the
            // two together.
            ok = reader.Problem("variants", "must be a list of exactly 3 layouts");
        } else {
            out.variants.assign(static_cast<size_t>(ArenaLayout::kVariantCount), {});
            for (int32_t i = 0; i < ArenaLayout::kVariantCount && ok; ++i) {
                // The same layout is passed as the floor to read and, through its variant, as the
                // place to write. This works because ReadVariant reads only the grid fields and
                // writes only the variant, and the list is sized before the loop, so the reference
                // stays valid.
                ok = ReadVariant(reader, (*variants)[static_cast<size_t>(i)], "variants[" + std::to_string(i) + "]",
                                 out, out.variants[static_cast<size_t>(i)]);
            }
        }
    }
    return ok;
}

// Works on a local layout and moves it into out only when both files pass, so a failed read leaves
// the caller's layout as it was and sets error. A pickups file that could not be read is reported
// only once the floor has passed, as ReadPickups checks it first.
bool Read(DataFile floorFile, DataFile pickupsFile, ArenaLayout& out, std::string& error) {
    ArenaLayout layout;
    layout.tileHeight = StaticValues::block_initOffset;
    if (!ReadFloor(floorFile, layout)) {
        error = floorFile.Error();
        return false;
    }
    if (!ReadPickups(pickupsFile, layout)) {
        error = pickupsFile.Error();
        return false;
    }
    out = std::move(layout);
    error.clear();
    return true;
}

}  // namespace

int32_t ArenaLayout::Variant::MagnetCount() const {
    int32_t count = 0;
    for (const Item& item : items) {
        count += item.kind == Pickup::Magnet ? 1 : 0;
    }
    return count;
}

// A position outside the grid counts as having no tile, so callers may ask for neighbours of
// border cells without checking the range, as BuiltIn does.
ArenaLayout::Cell ArenaLayout::At(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        return Cell::Empty;
    }
    return cells[static_cast<size_t>(row * columns + column)];
}

// Columns run along x and rows along z. With origin (2, 2) and spacing 2, column 3 of row 1 lies
// at x = 2 + 2 * 3 = 8 and z = 2 + 2 * 1 = 4.
glm::vec3 ArenaLayout::TilePosition(int32_t column, int32_t row) const {
    return {origin.x + spacing * static_cast<float>(column), tileHeight, origin.y + spacing * static_cast<float>(row)};
}

// Halfway between the first and last tile positions, hence columns - 1: with 20 columns, origin 2
// and spacing 2, x is 2 + 2 * 19 * 0.5 = 21. Empty cells count too, so this is the middle of the
// grid and not of the tiles in it.
glm::vec3 ArenaLayout::Centre() const {
    return {origin.x + spacing * static_cast<float>(columns - 1) * 0.5f, tileHeight,
            origin.y + spacing * static_cast<float>(rows - 1) * 0.5f};
}

// Counts a full spacing for each column and row, so it reaches half a tile past the outer tile
// positions: 20 columns at spacing 2 give 40, though those positions span only 38.
glm::vec2 ArenaLayout::Size() const {
    return {spacing * static_cast<float>(columns), spacing * static_cast<float>(rows)};
}

int32_t ArenaLayout::TileCount() const {
    int32_t count = 0;
    for (Cell cell : cells) {
        count += cell != Cell::Empty ? 1 : 0;
    }
    return count;
}

bool ArenaLayout::Load(const std::string& floorPath, const std::string& pickupsPath, ArenaLayout& out,
                       std::string& error) {
    DataFile floorFile = DataFile::AtPath(floorPath);
    if (!floorFile.Ok()) {
        error = floorFile.Error();  // read the pickups only once the floor is there to lay them on
        return false;
    }
    return Read(std::move(floorFile), DataFile::AtPath(pickupsPath), out, error);
}

bool ArenaLayout::FromText(const std::string& floorName, const std::string& floorText, const std::string& pickupsName,
                           const std::string& pickupsText, ArenaLayout& out, std::string& error) {
    // The same path as Load, so text held in memory meets the same checks as the files.
    return Read(DataFile::FromText(floorName, floorText), DataFile::FromText(pickupsName, pickupsText), out, error);
}

// Created at the first call and kept until the program ends, so references handed out by Game stay
// valid. It starts without tiles.
ArenaLayout& ArenaLayout::Loaded() {
    static ArenaLayout layout;
    return layout;
}

bool ArenaLayout::LoadGame(std::string& error) {
    ArenaLayout& game = Loaded();
    // Repeated calls do not read the files again. The built-in floor counts as loaded as well,
    // once Game has put it there.
    if (game.TileCount() > 0) {
        error.clear();
        return true;
    }
    // A failed read leaves game without tiles, so the next call tries the files again.
    return Load(Assets::Path(kFloorFile), Assets::Path(kPickupsFile), game, error);
}

const ArenaLayout& ArenaLayout::Game() {
    ArenaLayout& game = Loaded();
    if (game.TileCount() > 0) {
        return game;
    }
    std::string error;
    if (!LoadGame(error)) {
        // The program refuses to start on a broken layout before any scene asks for one.
        ProgrammerError("ARENA LAYOUT asked for although it cannot be read (" + error +
                        "); a plain round floor stands in");
        // Fills the shared layout, so later calls return at the first test and the problem is not
        // reported again.
        game = BuiltIn();
    }
    return game;
}

// Computes a complete layout without reading a file. It does not pass through the checks in Read,
// so a change here must keep their rules by hand: lane multiples for the origin, pickups on tiles,
// and at least one magnet.
ArenaLayout ArenaLayout::BuiltIn() {
    ArenaLayout layout;
    layout.tileHeight = StaticValues::block_initOffset;
    layout.columns = kBuiltInSide;
    layout.rows = kBuiltInSide;
    layout.origin = glm::vec2(kLaneSpacing);
    layout.cells.assign(static_cast<size_t>(kBuiltInSide * kBuiltInSide), Cell::Empty);
    // The middle falls between cells, at 9.5 for a side of 20. Cell (0, 9) is about 9.51 away and
    // stays empty, cell (1, 9) is about 8.51 away and gets a tile, so the disc spans columns and
    // rows 1 to 18.
    const float middle = static_cast<float>(kBuiltInSide - 1) * 0.5f;
    for (int32_t r = 0; r < kBuiltInSide; ++r) {
        for (int32_t c = 0; c < kBuiltInSide; ++c) {
            const float d = glm::length(glm::vec2(static_cast<float>(c) - middle, static_cast<float>(r) - middle));
            if (d <= middle) {
                layout.cells[static_cast<size_t>(r * kBuiltInSide + c)] = Cell::Inner;
            }
        }
    }
    // As on the designer's floors, a tile with a missing neighbour (diagonals too) is an edge tile.
    std::vector<Cell> marked = layout.cells;
    for (int32_t r = 0; r < kBuiltInSide; ++r) {
        for (int32_t c = 0; c < kBuiltInSide; ++c) {
            bool open = false;
            for (int32_t dr = -1; dr <= 1; ++dr) {
                for (int32_t dc = -1; dc <= 1; ++dc) {
                    // The cell itself is among the nine looked at. That does no harm, since the
                    // test below skips cells without a tile.
                    open = open || layout.At(c + dc, r + dr) == Cell::Empty;
                }
            }
            if (layout.At(c, r) != Cell::Empty && open) {
                marked[static_cast<size_t>(r * kBuiltInSide + c)] = Cell::Edge;
            }
        }
    }
    layout.cells = std::move(marked);
    // Gems on a ring, a magnet in each quarter: enough for the bots to have somewhere to go.
    const int32_t mid = kBuiltInSide / 2;
    // With mid 10 and ring 5, the loops visit rows and columns 5, 7, 9, 11, 13 and 15. That makes
    // 36 pickups: magnets on the 4 corners and gems on the other 32. The farthest corner, (15,
    // 15), is about 7.8 from the middle, well inside the disc of radius 9.5, so each pickup has a
    // tile under it.
    const int32_t ring = kBuiltInSide / 4;
    Variant variant;
    variant.name = "Built-in";
    for (int32_t r = mid - ring; r <= mid + ring; r += 2) {
        for (int32_t c = mid - ring; c <= mid + ring; c += 2) {
            const bool corner = (r == mid - ring || r == mid + ring) && (c == mid - ring || c == mid + ring);
            variant.items.push_back({corner ? Pickup::Magnet : Pickup::Gem, c, r});
        }
    }
    // Each variant is a copy of the same one, so whichever is picked plays alike.
    layout.variants.assign(static_cast<size_t>(kVariantCount), variant);
    return layout;
}

}  // namespace arena
