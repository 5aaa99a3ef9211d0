#pragma once

#include "game/arena/ItemPickup.h"

namespace arena {

// A magnet: one point and the holder's magnet sphere for a few seconds; back
// magnetRestore seconds later. Its home is a bot path point, and IsActive
// tells the bots whether that destination still holds a magnet.
class ItemMagnet final : public ItemPickup {
public:
    ItemMagnet();
    void Awake() override;

    // The home position: a bot path point.
    const glm::vec3& InitPosition() const { return HomePosition(); }
    // In place and collectable.
    bool IsActive() const { return isActive; }

protected:
    void ReportCollect(int32_t id) override;
    void ShowHumanText(const glm::vec3& at) override;
    void PlayCollectSound(const glm::vec3& at) override;
    void PlayCollectEffect(const glm::vec3& at) override;
    float RestoreDelay() const override;
    void OnGone() override;
    void OnBack() override;

private:
    bool isActive = false;
};

}  // namespace arena
