#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace arena {

class GameObject;
class ParticleItem;

// Three fixed pools of arena effects made once when the manager is created:
// fall bursts, gem bursts and magnet bursts. A request takes the next copy of
// its pool in turn, moves it and plays it. The copies belong to their parent
// objects in the scene; the pools only point at them.
class ParticleManager : public Component, public SingleInstance<ParticleManager> {
public:
    static constexpr int32_t maxBoomCount = 10;
    std::vector<ParticleItem*> prt_boomArray = std::vector<ParticleItem*>(maxBoomCount, nullptr);
    Prefab obj_particleBoom;                       // scene data
    GameObject* targetTransform_boom = nullptr;    // scene data
    int32_t currentBoomID = 0;

    static constexpr int32_t maxLootCount = 10;
    std::vector<ParticleItem*> prt_lootArray = std::vector<ParticleItem*>(maxLootCount, nullptr);
    Prefab obj_particleLoot;                       // scene data
    GameObject* targetTransform_loot = nullptr;    // scene data
    int32_t currentLootID = 0;

    static constexpr int32_t maxMagnetCount = 5;
    std::vector<ParticleItem*> prt_magnetArray = std::vector<ParticleItem*>(maxMagnetCount, nullptr);
    Prefab obj_particleMagnet;                     // scene data
    GameObject* targetTransform_magnet = nullptr;  // scene data
    int32_t currentMagnetID = 0;

    void Awake() override;

    // A fall burst at targetPos in the colours of skin colorID.
    void PlayBoom(const glm::vec3& targetPos, int32_t colorID);
    // A gem burst at targetPos, as authored.
    void PlayLoot(const glm::vec3& targetPos);
    // A magnet burst at targetPos, as authored.
    void PlayMagnet(const glm::vec3& targetPos);

private:
    static void FillPool(std::vector<ParticleItem*>& pool, const Prefab& source, GameObject* parent);
    static ParticleItem* Next(std::vector<ParticleItem*>& pool, int32_t& index);
};

}  // namespace arena
