#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace arena {

class MeshRenderer;

// Which faces of the floor's tiles are drawn. No camera looks up at a tile's bottom, and a tile
// at rest between four tiles at rest hides the lower part of its sides behind theirs: only what
// the seams show stays (the top, the edge rounding over, the upper sides). A tile draws its
// sides whole where the floor ends beside it and while it, or a neighbour, is away (sinking,
// sunk or rising). The two looks are two shared meshes, so the floor still draws in two
// instanced calls. Far off, where a tile's rounding would be under a pixel, the renderer draws
// a third, plain look instead of either (MeshRenderer's distant mesh), in a third call.
// A block of patchSize x patchSize tiles, all at rest among tiles at rest and in one material,
// draws as one patch instead (a software renderer pays for every instance a call repeats much
// as for its triangles); the first of its tiles to be touched, leave rest or open a side puts
// the tiles back on their own.
class TileFaces : public Component {
public:
    // scene data: the tile among flush neighbours, and the tile with its sides whole
    MeshPtr flush;
    MeshPtr open;
    // scene data: the look far off, and the finest shape it leaves out (world units)
    MeshPtr distant;
    float distantDetail = 0.0f;
    // scene data: patchSize x patchSize flush tiles joined, and the same in the distant look
    MeshPtr patch;
    MeshPtr distantPatch;
    int patchSize = 4;

    // A tile whose model is model, at (column, row) of the floor's grid, at rest at its model's
    // height now. Returns the tile's slot for Moved.
    int32_t Add(MeshRenderer* model, int column, int row);
    // The tile in slot is now at height y (its top), shown or hidden.
    void Moved(int32_t slot, float y, bool shown);
    // The tile in slot wears another material now.
    void MaterialChanged(int32_t slot);
    // A renderer that stands for the patchSize x patchSize tiles from (column, row) on, placed
    // where the tile at (column, row) is; false (and unused) unless every one of them was added.
    bool AddPatch(MeshRenderer* patch, int column, int row);

    // Whether the tile in slot draws its sides whole now.
    bool Open(int32_t slot) const { return tiles_[static_cast<size_t>(slot)].open; }
    int32_t Count() const { return static_cast<int32_t>(tiles_.size()); }
    // Whether the tile in slot is drawn by its patch now.
    bool Patched(int32_t slot) const;

private:
    static constexpr int kSides = 4;

    struct Tile {
        MeshRenderer* model = nullptr;
        float restY = 0.0f;
        bool resting = true;
        bool open = true;
        int32_t patch = -1;
        std::array<int32_t, kSides>
            next{};  // the neighbour across each side (+X, +Z, -X, -Z), or -1
    };

    struct Patch {
        MeshRenderer* renderer = nullptr;
        std::vector<int32_t> tiles;
        bool whole = false;
    };

    void Refresh(int32_t slot);
    void RefreshPatch(int32_t patch);
    static int64_t Key(int column, int row);

    std::vector<Tile> tiles_;
    std::vector<Patch> patches_;
    std::unordered_map<int64_t, int32_t> grid_;  // (column, row) -> slot
};

}  // namespace arena
