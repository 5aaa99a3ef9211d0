#pragma once

#include <algorithm>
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

    // Calls visit(list) for each list recorded on the layer among the cells [cx0, cx1] x
    // [cz0, cz1], cx outer and cz inner, as a loop over At would; only when Complete(). A wide
    // query (a landing sensor's covers some four hundred cells) then costs a load a cell, not a
    // bounds test and an index each.
    template <class Visit>
    void ForEachList(int cx0, int cx1, int cz0, int cz1, int layer, Visit&& visit) const;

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

template <class Visit>
void CellTable::ForEachList(int cx0, int cx1, int cz0, int cz1, int layer, Visit&& visit) const {
    const int slot = slots_[layer];
    if (slot < 0) {
        return;
    }
    // Cells outside the table have no lists.
    cx0 = std::max(cx0, x0_);
    cx1 = std::min(cx1, x0_ + width_ - 1);
    cz0 = std::max(cz0, z0_);
    cz1 = std::min(cz1, z0_ + depth_ - 1);
    if (cx0 > cx1 || cz0 > cz1) {
        return;
    }
    const size_t row = static_cast<size_t>(width_) * static_cast<size_t>(layers_);
    const size_t rows = static_cast<size_t>(cz1 - cz0 + 1);
    for (int cx = cx0; cx <= cx1; ++cx) {
        const List* const* at =
            table_.data() + (static_cast<size_t>(cz0 - z0_) * static_cast<size_t>(width_) +
                             static_cast<size_t>(cx - x0_)) *
                                static_cast<size_t>(layers_) +
                            static_cast<size_t>(slot);
        for (size_t i = 0; i < rows; ++i, at += row) {
            if (*at != nullptr) {
                visit(**at);
            }
        }
    }
}

}  // namespace arena
