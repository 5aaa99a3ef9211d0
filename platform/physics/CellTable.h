#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace arena {

// A dense table over the rectangle of ground-plane cells (and the layers) that have lists, pointing
// at lists kept elsewhere (in a node map, whose values never move). A grid asks it in play instead
// of hashing every cell a query covers: a bot's landing sensor alone covers some three hundred.
//
// Lists are recorded when they are made, which the grids do while the scene is built; the table
// grows then, and allocates nothing while it is only read.
class CellTable {
public:
    using List = std::vector<int>;

    CellTable();

    // Records where the list of cell (cx, cz) on layer (0 to 31) lives; its address must stay valid.
    void Set(int cx, int cz, int layer, List* list);
    // False when the cells recorded span more than the table keeps: callers look up their own.
    bool Complete() const { return complete_; }

    // The list of the cell on the layer, or null when none was recorded (or the table is not
    // complete).
    const List* At(int cx, int cz, int layer) const {
        const int slot = slots_[layer];
        if (slot < 0 || cx < x0_ || cz < z0_ || cx - x0_ >= width_ || cz - z0_ >= depth_) {
            return nullptr;
        }
        return table_[(static_cast<size_t>(cz - z0_) * static_cast<size_t>(width_) +
                       static_cast<size_t>(cx - x0_)) *
                          static_cast<size_t>(layers_) +
                      static_cast<size_t>(slot)];
    }

private:
    struct Entry {
        int cx = 0;
        int cz = 0;
        int layer = 0;
        List* list = nullptr;
    };
    void Rebuild(int x0, int x1, int z0, int z1);
    void Put(const Entry& e);

    std::vector<List*> table_;
    std::vector<Entry> entries_;  // everything recorded, to fill a grown table from
    int slots_[32];               // each layer's place among the table's layers, or -1
    int x0_ = 0, z0_ = 0, width_ = 0, depth_ = 0, layers_ = 0;
    int minX_ = 0, maxX_ = -1, minZ_ = 0, maxZ_ = -1;  // cells recorded
    bool complete_ = true;
};

}  // namespace arena
