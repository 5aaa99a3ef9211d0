/*
 * Builds the effect pools once in Awake, then serves bursts by rotation. Each Play call asks Next
 * for a copy, which advances that pool's index, then moves the copy before starting it. An effect
 * still playing is taken again when its turn comes round.
 */
#include "game/presentation/ParticleManager.h"

#include <string>

#include "game/presentation/ParticleItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace arena {

void ParticleManager::Awake() {
    PublishInstance(this);
    FillPool(prt_boomArray, obj_particleBoom, targetTransform_boom);
    FillPool(prt_lootArray, obj_particleLoot, targetTransform_loot);
    FillPool(prt_magnetArray, obj_particleMagnet, targetTransform_magnet);
}

void ParticleManager::FillPool(std::vector<ParticleItem*>& pool, const Prefab& source, GameObject* parent) {
    if (!source.IsSet()) {
        Log::Line("ParticleManager: no template for a pool of " + std::to_string(pool.size()) + " effects");
        return;
    }
    // The reference writes into the pool itself; a slot whose copy lacks a ParticleItem stays
    // null.
    for (ParticleItem*& slot : pool) {
        GameObject* copy = source.Instantiate(parent);
        slot = copy != nullptr ? copy->GetComponent<ParticleItem>() : nullptr;
        if (slot == nullptr) {
            Log::Line("ParticleManager: template " + source.Name() + " makes no ParticleItem");
        }
    }
}

// The pool must not be empty, since a slot is read at once. With 10 copies the index runs 0 to 9,
// then wraps, so the eleventh request gets the first copy. A null slot still uses up its turn, and
// the caller skips that burst.
ParticleItem* ParticleManager::Next(std::vector<ParticleItem*>& pool, int32_t& index) {
    ParticleItem* item = pool[static_cast<size_t>(index)];
    index++;
    if (index > static_cast<int32_t>(pool.size()) - 1) {
        index = 0;
    }
    return item;
}

void ParticleManager::PlayBoom(const glm::vec3& targetPos, int32_t colorID) {
    if (ParticleItem* item = Next(prt_boomArray, currentBoomID)) {
        item->Position(targetPos);
        item->Play(colorID);
    }
}

void ParticleManager::PlayLoot(const glm::vec3& targetPos) {
    if (ParticleItem* item = Next(prt_lootArray, currentLootID)) {
        item->Position(targetPos);
        item->Play();
    }
}

void ParticleManager::PlayMagnet(const glm::vec3& targetPos) {
    if (ParticleItem* item = Next(prt_magnetArray, currentMagnetID)) {
        item->Position(targetPos);
        item->Play();
    }
}

}  // namespace arena
