/*
 * Fills in the magnet's part of the shared pickup logic and keeps a flag for whether the magnet is
 * in place. The base class calls OnGone and OnBack as the pickup vanishes and returns, which keeps
 * that flag in step with the pickup's own state.
 */
#include "game/arena/ItemMagnet.h"

#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/results/PlayerTextUI.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"

namespace arena {

ItemMagnet::ItemMagnet() {
    speed = StaticValues::magnetSpeed;
}

void ItemMagnet::Awake() {
    ItemPickup::Awake();
    // Before this point the magnet reports itself as inactive.
    isActive = true;
}

void ItemMagnet::ReportCollect(int32_t id) {
    if (PlayersManager* roster = PlayersManager::Instance(); roster != nullptr) {
        roster->MagnetCollect(id);
    }
}

void ItemMagnet::ShowHumanText(const glm::vec3& at) {
    if (PlayerTextUI* texts = PlayerTextUI::Instance(); texts != nullptr) {
        texts->PlayMagnet(at);
    }
}

void ItemMagnet::PlayCollectSound(const glm::vec3& at) {
    if (AudioManager* audio = AudioManager::Instance(); audio != nullptr) {
        audio->PlayMagnetSound(at);
    }
}

void ItemMagnet::PlayCollectEffect(const glm::vec3& at) {
    if (ParticleManager* effects = ParticleManager::Instance(); effects != nullptr) {
        effects->PlayMagnet(at);
    }
}

float ItemMagnet::RestoreDelay() const {
    return StaticValues::magnetRestore;
}

void ItemMagnet::OnGone() {
    // It stays clear for the whole absence, including any rechecks while the tile below is away.
    isActive = false;
}

void ItemMagnet::OnBack() {
    isActive = true;
}

}  // namespace arena
