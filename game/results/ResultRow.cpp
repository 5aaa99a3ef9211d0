#include "game/results/ResultRow.h"

#include <string>

#include "game/presentation/SkinManager.h"
#include "game/shell/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace arena {

void ResultRow::Show(const PlayerData& player, bool human) {
    if (text_name != nullptr) {
        // The player's own typing: escaped so that it shows as typed, never as markup.
        text_name->SetText(Text::EscapeMarkup(player.name));
    }
    if (text_points != nullptr) {
        text_points->SetText(std::to_string(player.score));
    }
    if (img_skin != nullptr) {
        if (const SkinManager* skins = SkinManager::Instance()) {
            img_skin->color = skins->ColorsOf(player.skin).color;
        }
    }
    if (obj_mark != nullptr) {
        obj_mark->SetActive(human);
    }
}

}  // namespace arena
