/*
 * Maps a cell and layer to its list through one flat array, which Set grows as cells are recorded.
 * A cell inside the rectangle on a known layer is simply written by Put; a new layer or an
 * outlying cell makes Rebuild lay the array out afresh from entries_. Once the array would be too
 * large it is dropped for good, and At then answers null.
 */
#include "platform/physics/CellTable.h"

#include <algorithm>

namespace arena {
namespace {

constexpr int kSlack = 8;                  // cells added on each side when the table grows
constexpr long kMostEntries = 1L << 21;    // 16 MB of pointers: a floor of 800 x 800 units

}  // namespace

CellTable::CellTable() {
    std::fill(std::begin(slots_), std::end(slots_), -1);
}

void CellTable::Set(int cx, int cz, int layer, List* list) {
    const Entry e{cx, cz, layer, list};
    entries_.push_back(e);
    if (!complete_) {
        return;
    }
    if (maxX_ < minX_) {
        minX_ = maxX_ = cx;
        minZ_ = maxZ_ = cz;
    } else {
        minX_ = std::min(minX_, cx);
        maxX_ = std::max(maxX_, cx);
        minZ_ = std::min(minZ_, cz);
        maxZ_ = std::max(maxZ_, cz);
    }
    const bool inside = cx >= x0_ && cz >= z0_ && cx - x0_ < width_ && cz - z0_ < depth_;
    // The layers of a cell lie side by side, so one more layer shifts every index and the whole
    // array must be refilled.
    if (slots_[layer] < 0) {
        slots_[layer] = layers_++;
        if (width_ == 0) {
            Rebuild(minX_ - kSlack, maxX_ + kSlack, minZ_ - kSlack, maxZ_ + kSlack);
        } else {
            Rebuild(x0_, x0_ + width_ - 1, z0_, z0_ + depth_ - 1);
        }
    } else if (!inside) {
        Rebuild(std::min(minX_, x0_) - kSlack, std::max(maxX_, x0_ + width_ - 1) + kSlack,
                std::min(minZ_, z0_) - kSlack, std::max(maxZ_, z0_ + depth_ - 1) + kSlack);
    } else {
        Put(e);
    }
}

void CellTable::Rebuild(int x0, int x1, int z0, int z1) {
    // A new layer asks for the old rectangle, yet its first cell may lie outside it; widening here
    // keeps Put within the array.
    x0 = std::min(x0, minX_);
    x1 = std::max(x1, maxX_);
    z0 = std::min(z0, minZ_);
    z1 = std::max(z1, maxZ_);
    const long cells = static_cast<long>(x1 - x0 + 1) * static_cast<long>(z1 - z0 + 1);
    if (cells * layers_ > kMostEntries) {
        complete_ = false;
        table_.clear();
        table_.shrink_to_fit();
        width_ = depth_ = 0;
        return;
    }
    x0_ = x0;
    z0_ = z0;
    width_ = x1 - x0 + 1;
    depth_ = z1 - z0 + 1;
    table_.assign(static_cast<size_t>(cells * layers_), nullptr);
    for (const Entry& e : entries_) {
        Put(e);
    }
}

void CellTable::Put(const Entry& e) {
    table_[(static_cast<size_t>(e.cz - z0_) * static_cast<size_t>(width_) +
            static_cast<size_t>(e.cx - x0_)) *
               static_cast<size_t>(layers_) +
           static_cast<size_t>(slots_[e.layer])] = e.list;
}

}  // namespace arena
