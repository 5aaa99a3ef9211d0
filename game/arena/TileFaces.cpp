#include "game/arena/TileFaces.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

int64_t TileFaces::Key(int column, int row) {
    return (static_cast<int64_t>(column) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(row));
}

int32_t TileFaces::Add(MeshRenderer* model, int column, int row) {
    const auto slot = static_cast<int32_t>(tiles_.size());
    Tile tile;
    tile.model = model;
    tile.restY =
        model != nullptr && model->Owner() != nullptr ? model->Owner()->Position().y : 0.0f;
    tile.next.fill(-1);
    if (model != nullptr && distant != nullptr) {
        model->SetDistantMesh(distant, distantDetail);
    }
    tiles_.push_back(tile);
    grid_[Key(column, row)] = slot;
    static constexpr int kStep[kSides][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int side = 0; side < kSides; ++side) {
        const auto found = grid_.find(Key(column + kStep[side][0], row + kStep[side][1]));
        if (found == grid_.end()) {
            continue;
        }
        tiles_[static_cast<size_t>(slot)].next[static_cast<size_t>(side)] = found->second;
        tiles_[static_cast<size_t>(found->second)].next[static_cast<size_t>((side + 2) % kSides)] =
            slot;
        Refresh(found->second);
    }
    Refresh(slot);
    return slot;
}

void TileFaces::Moved(int32_t slot, float y, bool shown) {
    if (slot < 0 || slot >= Count()) {
        return;
    }
    Tile& tile = tiles_[static_cast<size_t>(slot)];
    // A rising tile settles exactly on its rest height; no tile goes above it.
    const bool resting = shown && y >= tile.restY - 1e-4f;
    if (resting == tile.resting) {
        return;
    }
    tile.resting = resting;
    Refresh(slot);
    for (const int32_t next : tile.next) {
        if (next >= 0) {
            Refresh(next);
        }
    }
}

void TileFaces::MaterialChanged(int32_t slot) {
    if (slot >= 0 && slot < Count()) {
        RefreshPatch(tiles_[static_cast<size_t>(slot)].patch);
    }
}

bool TileFaces::AddPatch(MeshRenderer* patch, int column, int row) {
    if (patch == nullptr || patchSize < 1) {
        return false;
    }
    Patch added;
    added.renderer = patch;
    for (int z = 0; z < patchSize; ++z) {
        for (int x = 0; x < patchSize; ++x) {
            const auto found = grid_.find(Key(column + x, row + z));
            if (found == grid_.end() || tiles_[static_cast<size_t>(found->second)].patch >= 0) {
                return false;
            }
            added.tiles.push_back(found->second);
        }
    }
    const auto index = static_cast<int32_t>(patches_.size());
    for (const int32_t slot : added.tiles) {
        tiles_[static_cast<size_t>(slot)].patch = index;
    }
    patch->SetVisible(false);
    if (distantPatch != nullptr) {
        patch->SetDistantMesh(distantPatch, distantDetail);
    }
    patches_.push_back(std::move(added));
    RefreshPatch(index);
    return true;
}

bool TileFaces::Patched(int32_t slot) const {
    const int32_t patch = slot >= 0 && slot < Count() ? tiles_[static_cast<size_t>(slot)].patch : -1;
    return patch >= 0 && patches_[static_cast<size_t>(patch)].whole;
}

void TileFaces::RefreshPatch(int32_t index) {
    if (index < 0) {
        return;
    }
    Patch& patch = patches_[static_cast<size_t>(index)];
    const MaterialPtr* material = nullptr;
    bool whole = true;
    for (const int32_t slot : patch.tiles) {
        const Tile& tile = tiles_[static_cast<size_t>(slot)];
        if (!tile.resting || tile.open || tile.model == nullptr ||
            (material != nullptr && tile.model->GetMaterial() != *material)) {
            whole = false;
            break;
        }
        material = &tile.model->GetMaterial();
    }
    if (whole == patch.whole && (!whole || patch.renderer->GetMaterial() == *material)) {
        return;
    }
    patch.whole = whole;
    if (whole) {
        patch.renderer->SetMaterial(*material);
    }
    patch.renderer->SetVisible(whole);
    for (const int32_t slot : patch.tiles) {
        tiles_[static_cast<size_t>(slot)].model->SetMergedAway(whole);
    }
}

void TileFaces::Refresh(int32_t slot) {
    Tile& tile = tiles_[static_cast<size_t>(slot)];
    bool open = !tile.resting;
    for (const int32_t next : tile.next) {
        open = open || next < 0 || !tiles_[static_cast<size_t>(next)].resting;
    }
    const MeshPtr& look = open ? this->open : flush;
    tile.open = open;
    if (tile.model != nullptr && look != nullptr && tile.model->GetMesh() != look) {
        tile.model->SetMesh(look);
    }
    RefreshPatch(tile.patch);
}

}  // namespace arena
