#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "game/presentation/plColors.h"
#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace arena {

class GameObject;

// The per-skin tables every other part reads (arena model templates and
// colours, index = skin 0..24) and the chosen skin's model beside the main
// menu. The menu models are scene objects the scene owns; the manager only
// moves them between the hidden container and the menu target.
class SkinManager : public Component, public SingleInstance<SkinManager> {
public:
    static constexpr int32_t kSkinCount = 25;

    GameObject* obj_menuModels = nullptr;          // scene data: container of parked menu models, kept inactive
    GameObject* MenuModels = nullptr;              // scene data: the container's placement
    std::vector<GameObject*> playerMenuModels;     // scene data: one menu model per skin
    GameObject* menuModelTarget = nullptr;         // scene data: where the chosen model stands
    glm::vec3 menuModelPos{0.0f, 0.0f, 15.0f};     // local position under the target
    glm::vec3 menuModelRot{0.0f, 0.0f, 0.0f};      // local rotation under the target, degrees about x, y, z
    int32_t menuSelection = 0;                     // skin whose menu model is at the target
    std::vector<Prefab> playerTemplates;           // scene data: arena model of each skin
    // Scene data: makes the arena model of each skin ahead of its first wearer; true when it made
    // it (false when it was made already).
    std::vector<std::function<bool()>> playerModelsAhead;
    std::vector<plColors> Colors;                  // scene data: colours of each skin

    void Awake() override;

    // Puts the profile's selected skin model at the menu target and parks the previous one.
    void UpdateMenuModel();

    // Makes the arena model of a skin ahead of its first wearer; true when it made one.
    bool MakeModelAhead(int32_t skin);

    // The colours of a skin; an index outside the table falls back to skin 0 (one log line).
    const plColors& ColorsOf(int32_t skin) const;

private:
    GameObject* MenuModel(int32_t skin) const;
};

}  // namespace arena
