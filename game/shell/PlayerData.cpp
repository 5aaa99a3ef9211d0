#include "game/shell/PlayerData.h"

#include "game/shell/GameData.h"
#include "game/shell/StaticValues.h"
#include "platform/core/Random.h"

namespace arena {
namespace {

constexpr int kSkinCount = 25;

}  // namespace

void PlayerData::PrepareData() {
    score = 0;
    if (id == 0) {
        if (GameData::data() != nullptr) {
            name = GameData::data()->player_name;
            skin = GameData::data()->skin_selected;
        }
        return;
    }
    // Bots draw independently: repeats among them, or of the human's name, are allowed.
    const int nameIndex = Random::Range(0, static_cast<int>(StaticValues::names.size()));
    name = std::string(StaticValues::names[static_cast<size_t>(nameIndex)]);
    skin = Random::Range(0, kSkinCount);
}

}  // namespace arena
