#pragma once

#include <cstddef>
#include <vector>

namespace arena {

// The live instances of one component class, kept by their constructors and
// destructors so the renderer finds them without walking every scene. Removal
// swaps the last entry in, so the order is not the creation order.
template <class T>
class LiveList {
public:
    static const std::vector<T*>& All() { return Items(); }

    static size_t Add(T* item) {
        Items().push_back(item);
        return Items().size() - 1;
    }

    // Removes the item at slot; the item moved into that slot is told its new slot.
    template <class Relink>
    static void Remove(size_t slot, Relink relink) {
        auto& items = Items();
        if (slot >= items.size()) {
            return;
        }
        items[slot] = items.back();
        items.pop_back();
        if (slot < items.size()) {
            relink(items[slot], slot);
        }
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace arena
