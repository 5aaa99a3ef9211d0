/*
 * Answers skin lookups and swaps the model shown beside the menu. UpdateMenuModel parks the model
 * named by menuSelection, reads the profile's choice and moves that model to the target, while
 * MakeModelAhead and ColorsOf are independent table lookups. An index outside a table gives null,
 * false or substitute colours.
 */
#include "game/presentation/SkinManager.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/shell/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace arena {

void SkinManager::Awake() {
    PublishInstance(this);
}

GameObject* SkinManager::MenuModel(int32_t skin) const {
    if (skin < 0 || skin >= static_cast<int32_t>(playerMenuModels.size())) {
        return nullptr;
    }
    return playerMenuModels[static_cast<size_t>(skin)];
}

void SkinManager::UpdateMenuModel() {
    if (obj_menuModels != nullptr) {
        obj_menuModels->SetActive(true);
    }
    // Parked before menuSelection changes, as that field is the record of which model stands at
    // the target. Choosing the same skin again parks it and brings it back.
    if (GameObject* parked = MenuModel(menuSelection); parked != nullptr) {
        parked->SetParent(MenuModels);
        parked->SetLocalPosition(glm::vec3(0.0f));
    }
    int32_t selected = GameData::data() != nullptr ? GameData::data()->skin_selected : 0;
    if (MenuModel(selected) == nullptr) {
        // A profile from elsewhere may name a skin this build lacks: show the first one instead.
        Log::Line("SkinManager: no menu model for skin " + std::to_string(selected) + ", showing skin 0");
        selected = 0;
    }
    menuSelection = selected;
    if (GameObject* chosen = MenuModel(menuSelection); chosen != nullptr) {
        chosen->SetParent(menuModelTarget);
        chosen->SetLocalPosition(menuModelPos);
        chosen->SetLocalRotation(glm::quat(glm::radians(menuModelRot)));
    }
    if (obj_menuModels != nullptr) {
        obj_menuModels->SetActive(false);
    }
}

bool SkinManager::MakeModelAhead(int32_t skin) {
    if (skin < 0 || skin >= static_cast<int32_t>(playerModelsAhead.size())) {
        return false;
    }
    const std::function<bool()>& make = playerModelsAhead[static_cast<size_t>(skin)];
    // The empty test comes first because calling an empty std::function throws.
    return make && make();
}

const plColors& SkinManager::ColorsOf(int32_t skin) const {
    // Static so that the returned reference stays valid when the colour table is empty; it carries
    // two gradients because the effects read entries 0 and 1.
    static const plColors kFallback{glm::vec4(1.0f), {Gradient(), Gradient()}};
    if (skin >= 0 && skin < static_cast<int32_t>(Colors.size())) {
        return Colors[static_cast<size_t>(skin)];
    }
    Log::Line("SkinManager: no colours for skin " + std::to_string(skin) + ", using skin 0");
    return Colors.empty() ? kFallback : Colors.front();
}

}  // namespace arena
