#include "game/arena/TileFaces.h"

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

void TileFaces::Refresh(int32_t slot) {
    Tile& tile = tiles_[static_cast<size_t>(slot)];
    bool open = !tile.resting;
    for (const int32_t next : tile.next) {
        open = open || next < 0 || !tiles_[static_cast<size_t>(next)].resting;
    }
    const MeshPtr& look = open ? this->open : flush;
    if (tile.model == nullptr || look == nullptr || tile.model->GetMesh() == look) {
        tile.open = open;
        return;
    }
    tile.open = open;
    tile.model->SetMesh(look);
}

}  // namespace arena
