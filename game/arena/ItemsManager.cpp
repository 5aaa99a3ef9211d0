/*
 * Switches the arena between layouts of gems and magnets, keeping one in use at a time. Awake
 * fills a pair of lists for each layout and turns the layouts off, so RandomItem has to run before
 * one is shown. RandomItem restores the old layout, activates another and passes its magnets to
 * the bots' navigation.
 */
#include "game/arena/ItemsManager.h"

#include <string>

#include "game/arena/ItemLoot.h"
#include "game/arena/ItemMagnet.h"
#include "game/arena/NavigationPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace arena {

namespace {

// Shared empty lists, so that Loot and Magnets can return a reference for an index outside 0 to 2.
const std::vector<ItemLoot*> kNoLoot;
const std::vector<ItemMagnet*> kNoMagnets;

}  // namespace

void ItemsManager::Awake() {
    PublishInstance(this);
    if (static_cast<int32_t>(variants.size()) != kVariants) {
        Log::Line("ItemsManager: expected 3 layout objects, the scene gave " + std::to_string(variants.size()));
    }
    for (int32_t i = 0; i < kVariants; ++i) {
        Gather(i);
    }
}

void ItemsManager::Gather(int32_t index) {
    // A missing layout is skipped and its lists stay unfilled.
    if (static_cast<size_t>(index) >= variants.size() || variants[static_cast<size_t>(index)] == nullptr) {
        return;
    }
    std::vector<ItemLoot*>* loot = LootList(index);
    std::vector<ItemMagnet*>* magnets = MagnetList(index);
    loot->clear();
    magnets->clear();
    GameObject* variant = variants[static_cast<size_t>(index)];
    variant->GetComponentsInChildren(*loot);
    variant->GetComponentsInChildren(*magnets);
    // Switched off only after both lists have been filled from it.
    variant->SetActive(false);
}

void ItemsManager::RestoreItems() {
    if (current_variant < 0 || current_variant >= kVariants) {
        return;
    }
    for (ItemLoot* item : Loot(current_variant)) {
        item->RestoreFinish();
    }
    for (ItemMagnet* item : Magnets(current_variant)) {
        item->RestoreFinish();
    }
}

void ItemsManager::RandomItem() {
    // Restoring comes first, while current_variant still names the old layout, so its pickups are
    // home and their pending returns cancelled before it is switched off.
    RestoreItems();
    const int32_t count = static_cast<int32_t>(variants.size());
    if (count == 0) {
        return;
    }
    if (current_variant >= 0 && current_variant < count && variants[static_cast<size_t>(current_variant)] != nullptr) {
        variants[static_cast<size_t>(current_variant)]->SetActive(false);
    }
    previous_variant = current_variant;
    int32_t r = Random::Range(0, count);
    // A repeat moves on to the next layout, wrapping at the end: with 3 layouts and 2 in use,
    // drawing 2 gives 3, which becomes 0. With a single layout the wrap gives 0 again.
    if (r == previous_variant) {
        r++;
        if (r == count) {
            r = 0;
        }
    }
    current_variant = r;
    if (variants[static_cast<size_t>(r)] != nullptr) {
        variants[static_cast<size_t>(r)]->SetActive(true);
    }
    NavigationPath::AssignPath(Magnets(r));
}

const std::vector<ItemLoot*>& ItemsManager::Loot(int32_t index) const {
    switch (index) {
        case 0:
            return itemsLoot1;
        case 1:
            return itemsLoot2;
        case 2:
            return itemsLoot3;
        default:
            return kNoLoot;
    }
}

const std::vector<ItemMagnet*>& ItemsManager::Magnets(int32_t index) const {
    switch (index) {
        case 0:
            return itemsMagnet1;
        case 1:
            return itemsMagnet2;
        case 2:
            return itemsMagnet3;
        default:
            return kNoMagnets;
    }
}

// The writable lists behind Loot and Magnets, for the gathering when created.
std::vector<ItemLoot*>* ItemsManager::LootList(int32_t index) {
    // The cast is valid for 0 to 2, which name this object's own lists; another index would expose
    // the shared constant one. Gather is called with just those values.
    return const_cast<std::vector<ItemLoot*>*>(&Loot(index));
}

std::vector<ItemMagnet*>* ItemsManager::MagnetList(int32_t index) {
    return const_cast<std::vector<ItemMagnet*>*>(&Magnets(index));
}

}  // namespace arena
