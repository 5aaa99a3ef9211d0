// Feeds arbitrary text to the arena layout reader as the floor and the pickup
// file (split at the first zero byte; without one, the shipped floor is used and
// the input is the pickup file). It must never crash; a refusal must say which
// file is wrong, and an accepted layout must hold what the floor builder relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "content/arena/ArenaLayout.h"
#include "platform/core/Log.h"

namespace {

std::string ShippedFloor() {
    std::ifstream in(std::string(ARENA_SOURCE_ASSETS) + "/" + arena::ArenaLayout::kFloorFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string shipped = (arena::Log::SetQuiet(true), ShippedFloor());
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string floor = split == std::string::npos ? shipped : input.substr(0, split);
    const std::string pickups = split == std::string::npos ? input : input.substr(split + 1);

    arena::ArenaLayout layout;
    std::string error;
    if (!arena::ArenaLayout::FromText("floor", floor, "pickups", pickups, layout, error)) {
        Check(error.rfind("floor: ", 0) == 0 || error.rfind("pickups: ", 0) == 0);
        Check(layout.columns == 0);
        return 0;
    }
    Check(error.empty());
    Check(layout.cells.size() == static_cast<size_t>(layout.columns) * static_cast<size_t>(layout.rows));
    Check(layout.TileCount() > 0);
    Check(layout.variants.size() == static_cast<size_t>(arena::ArenaLayout::kVariantCount));
    for (const auto& variant : layout.variants) {
        Check(variant.MagnetCount() > 0);
        for (const auto& item : variant.items) {
            Check(layout.At(item.column, item.row) != arena::ArenaLayout::Cell::Empty);
        }
    }
    return 0;
}
