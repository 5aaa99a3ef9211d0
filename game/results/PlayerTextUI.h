#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class Animator;
class GameObject;

// The short labels that pop up where the human player touched a tile or
// picked up a gem or a magnet. Tiles and gems take labels from fixed pools in
// turn (a label still playing restarts at its new place); the magnet has one
// label. Nothing is created while playing: the labels are scene data.
class PlayerTextUI : public Component, public SingleInstance<PlayerTextUI> {
public:
    Animator* anim_magnet = nullptr;        // the magnet label (scene data)
    std::vector<Animator*> anims_platform;  // the tile labels (scene data)
    int32_t animsPlatform_id = 0;           // the next tile label
    std::vector<Animator*> anims_energy;    // the gem labels (scene data)
    GameObject* pos_magnet = nullptr;       // moved to place the magnet label (scene data)
    std::vector<GameObject*> pos_platrofm;  // entry i places tile label i (scene data)
    std::vector<GameObject*> pos_energy;    // entry i places gem label i (scene data)
    int32_t animsEnergy_id = 0;             // the next gem label

    // Publishes the instance; a placement list shorter than its pool is logged once.
    void Awake() override;

    // The next tile label plays at target (world space).
    void PlayPlatform(const glm::vec3& target);
    // The next gem label plays at target.
    void PlayEnergy(const glm::vec3& target);
    // The magnet label (re)starts at target.
    void PlayMagnet(const glm::vec3& target);

private:
    static void PlayAt(Animator* anim, GameObject* pos, const glm::vec3& target);
    static void PlayPooled(const std::vector<Animator*>& anims, const std::vector<GameObject*>& pos,
                           int32_t& index, const glm::vec3& target);
};

}  // namespace arena
