#pragma once

#include <cstdint>
#include <string_view>

namespace arena {

// Reads player ids out of collider tags. A body's colliders that touch tiles,
// pickups and the kill volume carry the bare id in decimal ("0" to "6"); its
// magnet sphere carries three characters and then the id ("mag3").
class PlayerTag {
public:
    // The whole tag is a player id in decimal, in range.
    static bool ReadBody(std::string_view tag, int32_t& id);
    // The tag from its fourth character on is a player id in decimal, in range.
    static bool ReadMagnet(std::string_view tag, int32_t& id);
    // The magnet sphere's tag of player id: the prefix and the id.
    static constexpr std::string_view kMagnetPrefix = "mag";
};

}  // namespace arena
