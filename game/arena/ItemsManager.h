#pragma once

#include <cstdint>
#include <vector>

#include "game/shell/SingleInstance.h"
#include "platform/core/Component.h"

namespace arena {

class GameObject;
class ItemLoot;
class ItemMagnet;

// Owns the three prepared pickup layouts. One is visible in a match; each
// main-menu reset puts it back in its fresh state, hides it and shows a
// different one, whose magnets become the bots' path points.
class ItemsManager : public Component, public SingleInstance<ItemsManager> {
public:
    static constexpr int32_t kVariants = 3;

    std::vector<GameObject*> variants;  // scene data: the three layout objects, active in the scene
    std::vector<ItemLoot*> itemsLoot1, itemsLoot2, itemsLoot3;
    std::vector<ItemMagnet*> itemsMagnet1, itemsMagnet2, itemsMagnet3;

    void Awake() override;

    // Puts the current layout back, hides it, shows another one and points the paths at its magnets.
    void RandomItem();
    // Every gem, then every magnet, of the current layout back at home at once.
    void RestoreItems();

    int32_t CurrentVariant() const { return current_variant; }
    int32_t PreviousVariant() const { return previous_variant; }
    // The gems and magnets of variant index (0..2); empty lists for any other index.
    const std::vector<ItemLoot*>& Loot(int32_t index) const;
    const std::vector<ItemMagnet*>& Magnets(int32_t index) const;

private:
    void Gather(int32_t index);
    std::vector<ItemLoot*>* LootList(int32_t index);
    std::vector<ItemMagnet*>* MagnetList(int32_t index);

    int32_t current_variant = 0;
    int32_t previous_variant = 0;
};

}  // namespace arena
