#include "content/arena/ArenaLayout.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/shell/StaticValues.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"

namespace arena {

namespace {

using nlohmann::json;

constexpr int32_t kMaxCells = 64;       // per side; beyond this a match cannot keep its frame budget
constexpr float kLaneSpacing = StaticValues::kLaneSpacing;
constexpr float kRayLength = 5.0f;      // a pickup finds its tile by a ray this long
constexpr int32_t kMaxMagnets = 98;     // path id 99 means "no magnet" to the bots

// Collects the first problem found while reading one file, with the file and the field's path.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    bool Fail(const std::string& field, const std::string& problem) {
        if (error_.empty()) {
            error_ = file_ + ": field \"" + field + "\": " + problem;
        }
        return false;
    }
    bool FailFile(const std::string& problem) {
        if (error_.empty()) {
            error_ = file_ + ": " + problem;
        }
        return false;
    }
    const std::string& Error() const { return error_; }

    bool Parse(const std::string& text, json& out) {
        out = json::parse(text, nullptr, false);
        if (out.is_discarded()) {
            return FailFile("is not valid JSON");
        }
        if (!out.is_object()) {
            return FailFile("must hold one JSON object");
        }
        return true;
    }

    bool Int(const json& parent, const std::string& key, int32_t low, int32_t high, int32_t& out) {
        const auto it = parent.find(key);
        if (it == parent.end()) {
            return Fail(key, "missing");
        }
        if (!it->is_number_integer()) {
            return Fail(key, "must be a whole number");
        }
        const auto value = it->get<int64_t>();
        if (value < low || value > high) {
            return Fail(key, "must be from " + std::to_string(low) + " to " + std::to_string(high) +
                                 ", found " + std::to_string(value));
        }
        out = static_cast<int32_t>(value);
        return true;
    }

    bool Number(const json& value, const std::string& field, float low, float high, float& out) {
        if (!value.is_number()) {
            return Fail(field, "must be a number");
        }
        const double v = value.get<double>();
        if (!std::isfinite(v) || v < low || v > high) {
            std::ostringstream range;
            range << "must be from " << low << " to " << high << ", found " << v;
            return Fail(field, range.str());
        }
        out = static_cast<float>(v);
        return true;
    }

    bool Float(const json& parent, const std::string& key, float low, float high, float& out) {
        const auto it = parent.find(key);
        if (it == parent.end()) {
            return Fail(key, "missing");
        }
        return Number(*it, key, low, high, out);
    }

    // A colour written "#RRGGBB".
    bool Color(const json& parent, const std::string& key, glm::vec4& out) {
        const auto it = parent.find(key);
        if (it == parent.end()) {
            return Fail(key, "missing");
        }
        const std::string* text = it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
        if (text == nullptr || text->size() != 7 || (*text)[0] != '#' ||
            text->find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            return Fail(key, "must be a colour written \"#RRGGBB\"");
        }
        const unsigned long rgb = std::strtoul(text->c_str() + 1, nullptr, 16);
        out = glm::vec4(static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                        static_cast<float>(rgb & 0xff) / 255.0f, 1.0f);
        return true;
    }

    // An array of exactly count strings of exactly width characters each.
    bool Map(const json& parent, const std::string& key, const std::string& field, int32_t count,
             int32_t width, const json*& out) {
        const auto it = parent.find(key);
        if (it == parent.end()) {
            return Fail(field, "missing");
        }
        if (!it->is_array() || static_cast<int32_t>(it->size()) != count) {
            return Fail(field, "must be a list of " + std::to_string(count) + " rows (one per grid row)");
        }
        for (int32_t r = 0; r < count; ++r) {
            const json& row = (*it)[static_cast<size_t>(r)];
            const std::string rowField = field + "[" + std::to_string(r) + "]";
            if (!row.is_string()) {
                return Fail(rowField, "must be a text row");
            }
            if (static_cast<int32_t>(row.get_ref<const std::string&>().size()) != width) {
                return Fail(rowField, "must have " + std::to_string(width) + " characters (one per grid column), found " +
                                          std::to_string(row.get_ref<const std::string&>().size()));
            }
        }
        out = &*it;
        return true;
    }

private:
    std::string file_;
    std::string error_;
};

bool IsLaneMultiple(float v) {
    const float lanes = v / kLaneSpacing;
    return std::fabs(lanes - std::round(lanes)) < 1e-4f;
}

bool ReadFloor(const std::string& name, const std::string& text, ArenaLayout& out, std::string& error) {
    Reader reader(name);
    json doc;
    bool ok = reader.Parse(text, doc) && reader.Int(doc, "columns", 2, kMaxCells, out.columns) &&
              reader.Int(doc, "rows", 2, kMaxCells, out.rows) &&
              reader.Float(doc, "spacing", 0.0f, 100.0f, out.spacing);
    if (ok && out.spacing != kLaneSpacing) {
        ok = reader.Fail("spacing", "must be 2: the bodies keep to lanes 2 units apart");
    }
    if (ok) {
        const auto origin = doc.find("origin");
        if (origin == doc.end()) {
            ok = reader.Fail("origin", "missing");
        } else if (!origin->is_array() || origin->size() != 2) {
            ok = reader.Fail("origin", "must be [x, z], the position of the tile at column 0, row 0");
        } else {
            ok = reader.Number((*origin)[0], "origin[0]", 0.0f, 1000.0f, out.origin.x) &&
                 reader.Number((*origin)[1], "origin[1]", 0.0f, 1000.0f, out.origin.y);
            if (ok && (!IsLaneMultiple(out.origin.x) || !IsLaneMultiple(out.origin.y))) {
                ok = reader.Fail("origin", "must be multiples of 2, so every tile lies on a lane");
            }
        }
    }
    const json* tiles = nullptr;
    ok = ok && reader.Map(doc, "tiles", "tiles", out.rows, out.columns, tiles);
    if (ok) {
        out.cells.assign(static_cast<size_t>(out.columns) * static_cast<size_t>(out.rows), ArenaLayout::Cell::Empty);
        for (int32_t r = 0; r < out.rows && ok; ++r) {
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
                        ok = reader.Fail("tiles[" + std::to_string(r) + "][" + std::to_string(c) + "]",
                                         "must be 'T' (inner tile), 'E' (edge tile) or '.' (no tile)");
                }
            }
        }
    }
    if (ok && out.TileCount() == 0) {
        ok = reader.Fail("tiles", "must hold at least one tile");
    }
    error = reader.Error();
    return ok;
}

bool ReadVariant(Reader& reader, const json& entry, const std::string& field, const ArenaLayout& floor,
                 ArenaLayout::Variant& out) {
    if (!entry.is_object()) {
        return reader.Fail(field, "must be an object with \"name\" and \"map\"");
    }
    const auto name = entry.find("name");
    if (name == entry.end()) {
        return reader.Fail(field + ".name", "missing");
    }
    if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
        return reader.Fail(field + ".name", "must be a non-empty text");
    }
    out.name = name->get<std::string>();
    const json* map = nullptr;
    if (!reader.Map(entry, "map", field + ".map", floor.rows, floor.columns, map)) {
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
                return reader.Fail(at, "must be 'g' (gem), 'M' (magnet) or '.' (nothing)");
            }
            if (floor.At(c, r) == ArenaLayout::Cell::Empty) {
                return reader.Fail(at, "a pickup must lie on a tile, and the floor has none there");
            }
            out.items.push_back({mark == 'g' ? ArenaLayout::Pickup::Gem : ArenaLayout::Pickup::Magnet, c, r});
        }
    }
    const int32_t magnets = out.MagnetCount();
    if (magnets == 0) {
        return reader.Fail(field + ".map", "needs at least one magnet 'M': magnets are the bots' destinations");
    }
    if (magnets > kMaxMagnets) {
        return reader.Fail(field + ".map", "holds " + std::to_string(magnets) + " magnets, at most " +
                                               std::to_string(kMaxMagnets) + " are allowed");
    }
    return true;
}

bool ReadPickups(const std::string& name, const std::string& text, ArenaLayout& out, std::string& error) {
    Reader reader(name);
    json doc;
    const float highest = kRayLength - 0.5f;
    bool ok = reader.Parse(text, doc) && reader.Float(doc, "gemHeight", 0.1f, highest, out.gemHeight) &&
              reader.Float(doc, "magnetHeight", 0.1f, highest, out.magnetHeight) &&
              reader.Color(doc, "gemColor", out.gemColor) && reader.Color(doc, "magnetColor", out.magnetColor) &&
              reader.Color(doc, "magnetTipColor", out.magnetTipColor);
    if (ok) {
        const auto variants = doc.find("variants");
        if (variants == doc.end()) {
            ok = reader.Fail("variants", "missing");
        } else if (!variants->is_array() || variants->size() != static_cast<size_t>(ArenaLayout::kVariantCount)) {
            ok = reader.Fail("variants", "must be a list of exactly 3 layouts");
        } else {
            out.variants.assign(static_cast<size_t>(ArenaLayout::kVariantCount), {});
            for (int32_t i = 0; i < ArenaLayout::kVariantCount && ok; ++i) {
                ok = ReadVariant(reader, (*variants)[static_cast<size_t>(i)], "variants[" + std::to_string(i) + "]",
                                 out, out.variants[static_cast<size_t>(i)]);
            }
        }
    }
    error = reader.Error();
    return ok;
}

bool ReadText(const std::string& path, std::string& text, std::string& error) {
    const RegularFile::Result read = RegularFile::ReadText(path, text);
    if (!read.Ok()) {
        error = path + ": " + read.reason;
        return false;
    }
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

ArenaLayout::Cell ArenaLayout::At(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        return Cell::Empty;
    }
    return cells[static_cast<size_t>(row * columns + column)];
}

glm::vec3 ArenaLayout::TilePosition(int32_t column, int32_t row) const {
    return {origin.x + spacing * static_cast<float>(column), tileHeight, origin.y + spacing * static_cast<float>(row)};
}

glm::vec3 ArenaLayout::Centre() const {
    return {origin.x + spacing * static_cast<float>(columns - 1) * 0.5f, tileHeight,
            origin.y + spacing * static_cast<float>(rows - 1) * 0.5f};
}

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
    std::string floorText;
    std::string pickupsText;
    if (!ReadText(floorPath, floorText, error) || !ReadText(pickupsPath, pickupsText, error)) {
        return false;
    }
    return FromText(floorPath, floorText, pickupsPath, pickupsText, out, error);
}

bool ArenaLayout::FromText(const std::string& floorName, const std::string& floorText, const std::string& pickupsName,
                           const std::string& pickupsText, ArenaLayout& out, std::string& error) {
    ArenaLayout layout;
    layout.tileHeight = StaticValues::block_initOffset;
    if (!ReadFloor(floorName, floorText, layout, error) || !ReadPickups(pickupsName, pickupsText, layout, error)) {
        return false;
    }
    out = std::move(layout);
    error.clear();
    return true;
}

const ArenaLayout& ArenaLayout::Game() {
    static const ArenaLayout layout = [] {
        ArenaLayout loaded;
        std::string error;
        if (!Load(Assets::Path(kFloorFile), Assets::Path(kPickupsFile), loaded, error)) {
            // Without a sound floor there is no arena to play on; say exactly what to fix.
            Log::Line("ARENA LAYOUT " + error);
            std::exit(3);
        }
        return loaded;
    }();
    return layout;
}

}  // namespace arena
