/*
 * Picks who takes a seat and writes that pick into the entry. Choosing is const and separate from
 * taking, so the roster can try a draw without changing an entry.
 */
#include "game/shell/PlayerData.h"

#include "game/shell/GameData.h"
#include "game/shell/StaticValues.h"
#include "platform/core/Random.h"

namespace arena {
namespace {

constexpr int kSkinCount = 25;

}  // namespace

PlayerData::Choice PlayerData::Choose() const {
    if (id == 0) {
        if (GameData::data() != nullptr) {
            return {GameData::data()->player_name, GameData::data()->skin_selected};
        }
        return {name, skin};
    }
    // Bots draw independently: repeats among them, or of the human's name, are allowed.
    const int nameIndex = Random::Range(0, static_cast<int>(StaticValues::names.size()));
    // Drawn after the name; swapping the two draws would change what a given random sequence
    // yields.
    const int drawnSkin = Random::Range(0, kSkinCount);
    return {std::string(StaticValues::names[static_cast<size_t>(nameIndex)]), drawnSkin};
}

void PlayerData::Take(const Choice& choice) {
    score = 0;
    name = choice.name;
    skin = choice.skin;
}

}  // namespace arena
