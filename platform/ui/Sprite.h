#pragma once

#include <string>

namespace arena {

// A picture by reference: picture index of a named sprite sheet (the renderer
// resolves the pair). A sprite with an empty sheet is "none".
struct Sprite {
    std::string sheet;
    int index = 0;

    bool IsSet() const { return !sheet.empty(); }
    bool operator==(const Sprite& o) const = default;
};

}  // namespace arena
