#include "game/arena/PlayerTag.h"

#include <charconv>

#include "game/shell/PlayersManager.h"

namespace arena {

namespace {

// Digits only (no sign, no spaces) and inside the roster: anything else is not a player.
bool ReadId(std::string_view digits, int32_t& id) {
    if (digits.empty()) {
        return false;
    }
    int32_t value = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || digits.front() == '-' || digits.front() == '+') {
        return false;
    }
    if (value < 0 || value >= PlayersManager::kPlayers) {
        return false;
    }
    id = value;
    return true;
}

}  // namespace

bool PlayerTag::ReadBody(std::string_view tag, int32_t& id) {
    return ReadId(tag, id);
}

bool PlayerTag::ReadMagnet(std::string_view tag, int32_t& id) {
    if (tag.size() < kMagnetPrefix.size() + 1) {
        return false;
    }
    return ReadId(tag.substr(kMagnetPrefix.size()), id);
}

}  // namespace arena
