/*
 * Fills in the gem's part of the shared pickup logic: the roster's count, the floating text, the
 * sound, the effect and the delay before return. Each manager is looked up at the moment of use,
 * and its step is skipped when there is none.
 */
#include "game/arena/ItemLoot.h"

#include "game/presentation/AudioManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/results/PlayerTextUI.h"
#include "game/shell/PlayersManager.h"
#include "game/shell/StaticValues.h"

namespace arena {

void ItemLoot::Awake() {
    ItemPickup::Awake();
    // The base Awake leaves speed at 0, and RestoreFinish sets it only on a return, so the first
    // flight needs this.
    speed = StaticValues::magnetSpeed;
}

void ItemLoot::ReportCollect(int32_t id) {
    if (PlayersManager* roster = PlayersManager::Instance(); roster != nullptr) {
        roster->LootCollect(id);
    }
}

void ItemLoot::ShowHumanText(const glm::vec3& at) {
    if (PlayerTextUI* texts = PlayerTextUI::Instance(); texts != nullptr) {
        texts->PlayEnergy(at);
    }
}

void ItemLoot::PlayCollectSound(const glm::vec3& at) {
    if (AudioManager* audio = AudioManager::Instance(); audio != nullptr) {
        audio->PlayGemSound(at);
    }
}

void ItemLoot::PlayCollectEffect(const glm::vec3& at) {
    if (ParticleManager* effects = ParticleManager::Instance(); effects != nullptr) {
        effects->PlayLoot(at);
    }
}

float ItemLoot::RestoreDelay() const {
    return StaticValues::lootRestore;
}

}  // namespace arena
