#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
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
// A block of 2 x 2 tiles, all at rest among tiles at rest and in one material, draws as one
// patch instead, and four such blocks of a 4 x 4 one as one bigger patch (a software renderer
// pays for every instance a call repeats much as for its triangles); the first of its tiles to
// be touched, leave rest or open a side puts the others back on their smaller patches or own.
class TileFaces : public Component {
public:
    // scene data: the tile among flush neighbours, and the tile with its sides whole
    MeshPtr flush;
    MeshPtr open;
    // scene data: the look far off, and the finest shape it leaves out (world units)
    MeshPtr distant;
    float distantDetail = 0.0f;
    static constexpr int kSmallPatch = 2;
    static constexpr int kBigPatch = 4;
    // scene data: 2 x 2 and 4 x 4 flush tiles joined, and the same in the distant look
    MeshPtr smallPatch;
    MeshPtr distantSmallPatch;
    MeshPtr bigPatch;
    MeshPtr distantBigPatch;

    // A tile whose model is model, at (column, row) of the floor's grid, at rest at its model's
    // height now. Returns the tile's slot for Moved.
    int32_t Add(MeshRenderer* model, int column, int row);
    // The tile in slot is now at height y (its top), shown or hidden.
    void Moved(int32_t slot, float y, bool shown);
    // The tile in slot wears another material now.
    void MaterialChanged(int32_t slot);
    // A renderer that stands for the size x size tiles (kSmallPatch or kBigPatch) from (column,
    // row) on, placed where the tile at (column, row) is; false (and unused) unless every one of
    // them was added, and for a big patch its four small ones, with even column and row.
    bool AddPatch(MeshRenderer* patch, int column, int row, int size);

    // Whether the tile in slot draws its sides whole now.
    bool Open(int32_t slot) const { return tiles_[static_cast<size_t>(slot)].open; }
    int32_t Count() const { return static_cast<int32_t>(tiles_.size()); }
    // Whether the tile in slot is drawn by a patch now.
    bool Patched(int32_t slot) const;

private:
    static constexpr int kSides = 4;

    struct Tile {
        MeshRenderer* model = nullptr;
        float restY = 0.0f;
        bool resting = true;
        bool open = true;
        int32_t patch = -1;  // its small patch
        std::array<int32_t, kSides>
            next{};  // the neighbour across each side (+X, +Z, -X, -Z), or -1
    };

    struct Patch {
        MeshRenderer* renderer = nullptr;
        std::vector<int32_t> tiles;
        int32_t big = -1;             // a small patch's big one
        std::vector<int32_t> smalls;  // a big patch's small ones
        bool whole = false;
    };

    void Refresh(int32_t slot);
    void RefreshPatch(int32_t small);
    void RefreshBig(int32_t big);
    // The material every tile of tiles wears, each at rest and flush; null unless so.
    const MaterialPtr* PlainMaterial(const std::vector<int32_t>& tiles) const;
    static bool SetWhole(Patch& patch, const MaterialPtr* material);
    bool AddPatchTiles(Patch& patch, int column, int row, int size) const;
    static int64_t Key(int column, int row);

    std::vector<Tile> tiles_;
    std::vector<Patch> smalls_;
    std::vector<Patch> bigs_;
    std::unordered_map<int64_t, int32_t> grid_;  // (column, row) -> slot
};

}  // namespace arena
