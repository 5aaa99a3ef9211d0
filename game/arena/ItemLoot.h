#pragma once

#include "game/arena/ItemPickup.h"

namespace arena {

// A gem: one point for whoever touches it; back lootRestore seconds later.
class ItemLoot final : public ItemPickup {
public:
    void Awake() override;

protected:
    void ReportCollect(int32_t id) override;
    void ShowHumanText(const glm::vec3& at) override;
    void PlayCollectSound(const glm::vec3& at) override;
    void PlayCollectEffect(const glm::vec3& at) override;
    float RestoreDelay() const override;
};

}  // namespace arena
