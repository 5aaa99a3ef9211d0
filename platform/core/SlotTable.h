#pragma once

#include <vector>

namespace arena {

// A slot for a new entry in a table whose released slots wait in freeSlots: reusing them keeps
// the table from growing in play, and an entry's slot stays its own while it lives, so owners
// can hold the index.
template <typename Entry>
int TakeSlot(std::vector<Entry>& table, std::vector<int>& freeSlots) {
    if (!freeSlots.empty()) {
        const int slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    table.emplace_back();
    return static_cast<int>(table.size()) - 1;
}

}  // namespace arena
