/*
 * Plays short label animations at given positions with objects that already exist. Tile and gem
 * calls go through PlayPooled, which takes the next slot of a pool and advances that pool's own
 * index; like the magnet call they end in PlayAt, which moves the place first and then starts the
 * clip.
 */
#include "game/results/PlayerTextUI.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace arena {
namespace {

// Only a shortage of places is logged; surplus places just go unused.
void CheckPool(const char* pool, size_t labels, size_t places) {
    if (places < labels) {
        Log::Line(std::string("FLOATING TEXTS ") + pool + " pool has " + std::to_string(labels) +
                  " labels but " + std::to_string(places) +
                  " places: the extra labels stay unused");
    }
}

}  // namespace

void PlayerTextUI::Awake() {
    PublishInstance(this);
    CheckPool("tile", anims_platform.size(), pos_platrofm.size());
    CheckPool("gem", anims_energy.size(), pos_energy.size());
}

void PlayerTextUI::PlayPlatform(const glm::vec3& target) {
    PlayPooled(anims_platform, pos_platrofm, animsPlatform_id, target);
}

void PlayerTextUI::PlayEnergy(const glm::vec3& target) {
    PlayPooled(anims_energy, pos_energy, animsEnergy_id, target);
}

void PlayerTextUI::PlayMagnet(const glm::vec3& target) {
    PlayAt(anim_magnet, pos_magnet, target);
}

void PlayerTextUI::PlayPooled(const std::vector<Animator*>& anims,
                              const std::vector<GameObject*>& pos, int32_t& index,
                              const glm::vec3& target) {
    // A label without a place cannot be shown, so the pool goes round the shorter list.
    const auto count = static_cast<int32_t>(anims.size() < pos.size() ? anims.size() : pos.size());
    if (count == 0) {
        return;
    }
    // The index is a public field: a value outside the usable range starts over at 0 instead of
    // reading past a list.
    if (index < 0 || index >= count) {
        index = 0;
    }
    PlayAt(anims[static_cast<size_t>(index)], pos[static_cast<size_t>(index)], target);
    // With 5 labels and 3 places, count is 3 and the slots run 0, 1, 2, 0. A null entry still uses
    // up its turn.
    index += 1;
    if (index >= count) {
        index = 0;
    }
}

void PlayerTextUI::PlayAt(Animator* anim, GameObject* pos, const glm::vec3& target) {
    if (pos != nullptr) {
        pos->SetPosition(target);
    }
    if (anim != nullptr) {
        // The label's own clip may switch its controller off when it ends.
        anim->SetEnabled(true);
        anim->Play("play", -1, 0.0f);
    }
}

}  // namespace arena
