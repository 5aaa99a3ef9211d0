/*
 * Sorts grid tiles into drawn alone or drawn by a shared patch, and swaps a tile's mesh as its
 * surroundings change. Tiles come in through Add, patches are laid over them afterwards with
 * AddPatch, and Moved and MaterialChanged then report what happens in play. A change travels one
 * way: Refresh settles the tile, RefreshPatch its small patch, RefreshBig the big patch above
 * that. Tiles and patches refer to each other by index into vectors that only grow, so an index
 * stays valid where a pointer into them might not.
 */
#include "game/arena/TileFaces.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace arena {

int64_t TileFaces::Key(int column, int row) {
    // The column fills the high half and the row the low half. Going through uint32_t keeps a
    // negative row from sign-extending over the column: (1, -1) becomes 0x00000001FFFFFFFF.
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
    // Links are written in both directions, so tiles may be added in any order. The opposite side
    // is two steps on: a neighbour found across side 0 (+X) stores this tile under side 2 (-X).
    // That neighbour is refreshed because it may just have gained its fourth resting neighbour.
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
    // Only a change between resting and away matters, so repeated reports during a sink or rise
    // end here. With restY 0, a shown tile at -0.00005 still counts as resting and one at -0.001
    // does not.
    if (resting == tile.resting) {
        return;
    }
    tile.resting = resting;
    Refresh(slot);
    // The neighbours' sides depend on this tile's resting flag, so up to five tiles, and the
    // patches they belong to, are settled again.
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

bool TileFaces::AddPatchTiles(Patch& patch, int column, int row, int size) const {
    for (int z = 0; z < size; ++z) {
        for (int x = 0; x < size; ++x) {
            const auto found = grid_.find(Key(column + x, row + z));
            if (found == grid_.end()) {
                return false;
            }
            patch.tiles.push_back(found->second);
        }
    }
    return true;
}

bool TileFaces::AddPatch(MeshRenderer* renderer, int column, int row, int size) {
    const bool big = size == kBigPatch;
    // Even corners keep small patches on one lattice, so a 4 x 4 block from column 2 splits
    // exactly into small patches starting at columns 2 and 4.
    if (renderer == nullptr || (size != kSmallPatch && !big) || column % kSmallPatch != 0 ||
        row % kSmallPatch != 0) {
        return false;
    }
    Patch added;
    added.renderer = renderer;
    if (!AddPatchTiles(added, column, row, size)) {
        return false;
    }
    // Everything is checked before anything shared is written, so a refusal leaves no half-linked
    // patch. A small patch needs tiles without a patch; a big one needs tiles whose small patches
    // have no big one yet. Its 16 tiles name each small patch four times, hence the search before
    // adding.
    for (const int32_t slot : added.tiles) {
        const int32_t small = tiles_[static_cast<size_t>(slot)].patch;
        if (big ? small < 0 || smalls_[static_cast<size_t>(small)].big >= 0 : small >= 0) {
            return false;
        }
        if (big && std::find(added.smalls.begin(), added.smalls.end(), small) == added.smalls.end()) {
            added.smalls.push_back(small);
        }
    }
    std::vector<Patch>& patches = big ? bigs_ : smalls_;
    const auto index = static_cast<int32_t>(patches.size());
    for (const int32_t slot : added.tiles) {
        if (!big) {
            tiles_[static_cast<size_t>(slot)].patch = index;
        }
    }
    for (const int32_t small : added.smalls) {
        smalls_[static_cast<size_t>(small)].big = index;
    }
    // A new patch starts as not whole, and the refresh below does nothing if it stays so; without
    // this line its renderer could show over the single tiles.
    renderer->SetVisible(false);
    const MeshPtr& distantLook = big ? distantBigPatch : distantSmallPatch;
    if (distantLook != nullptr) {
        renderer->SetDistantMesh(distantLook, distantDetail);
    }
    patches.push_back(std::move(added));
    if (big) {
        RefreshBig(index);
    } else {
        RefreshPatch(index);
    }
    return true;
}

bool TileFaces::Patched(int32_t slot) const {
    const int32_t patch = slot >= 0 && slot < Count() ? tiles_[static_cast<size_t>(slot)].patch : -1;
    return patch >= 0 && smalls_[static_cast<size_t>(patch)].whole;
}

// Returns null for an empty list too. The result points at the material held by a tile's model, so
// it is meant for use at once, not for keeping.
const MaterialPtr* TileFaces::PlainMaterial(const std::vector<int32_t>& tiles) const {
    const MaterialPtr* material = nullptr;
    for (const int32_t slot : tiles) {
        const Tile& tile = tiles_[static_cast<size_t>(slot)];
        if (!tile.resting || tile.open || tile.model == nullptr ||
            (material != nullptr && tile.model->GetMaterial() != *material)) {
            return nullptr;
        }
        material = &tile.model->GetMaterial();
    }
    return material;
}

bool TileFaces::SetWhole(Patch& patch, const MaterialPtr* material) {
    const bool whole = material != nullptr;
    // True means the caller must update visibility: the patch formed, broke up, or stayed whole in
    // another material. A patch that breaks up keeps its old material until it forms again.
    if (whole == patch.whole && (!whole || patch.renderer->GetMaterial() == *material)) {
        return false;
    }
    patch.whole = whole;
    if (whole) {
        patch.renderer->SetMaterial(*material);
    }
    return true;
}

// A tile goes into its small patch while that is whole; the small patch shows unless its big one does.
void TileFaces::RefreshPatch(int32_t index) {
    if (index < 0) {
        return;
    }
    Patch& patch = smalls_[static_cast<size_t>(index)];
    if (!SetWhole(patch, PlainMaterial(patch.tiles))) {
        return;
    }
    for (const int32_t slot : patch.tiles) {
        tiles_[static_cast<size_t>(slot)].model->SetMergedAway(patch.whole);
    }
    // The big patch goes first, because this small one's visibility depends on whether the big one
    // is whole after the change.
    RefreshBig(patch.big);
    patch.renderer->SetVisible(patch.whole && !(patch.big >= 0 && bigs_[static_cast<size_t>(patch.big)].whole));
}

void TileFaces::RefreshBig(int32_t index) {
    if (index < 0) {
        return;
    }
    Patch& patch = bigs_[static_cast<size_t>(index)];
    if (!SetWhole(patch, PlainMaterial(patch.tiles))) {
        return;
    }
    patch.renderer->SetVisible(patch.whole);
    for (const int32_t small : patch.smalls) {
        Patch& part = smalls_[static_cast<size_t>(small)];
        part.renderer->SetVisible(part.whole && !patch.whole);
    }
}

void TileFaces::Refresh(int32_t slot) {
    Tile& tile = tiles_[static_cast<size_t>(slot)];
    bool open = !tile.resting;
    for (const int32_t next : tile.next) {
        open = open || next < 0 || !tiles_[static_cast<size_t>(next)].resting;
    }
    // Here this->open is the mesh with whole sides, while the bare name is the local flag. A
    // missing neighbour counts as open, so tiles on the floor's edge never go flush.
    const MeshPtr& look = open ? this->open : flush;
    tile.open = open;
    if (tile.model != nullptr && look != nullptr && tile.model->GetMesh() != look) {
        tile.model->SetMesh(look);
    }
    // Comes last because PlainMaterial reads the open flag just stored.
    RefreshPatch(tile.patch);
}

}  // namespace arena
