#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/ProgrammerError.h"
#include "platform/core/Runtime.h"
#include "platform/core/SwapRemove.h"

namespace arena {

// The live instances of one component class in the current run, kept by their
// constructors and destructors so the renderer finds them without walking every
// scene. The list is the runtime's: a run made inside another sees only its own
// cameras and renderers. Removal swaps the last entry in, so the order is not the
// creation order. Main thread only.
template <class T>
class LiveList {
public:
    static const std::vector<T*>& All() { return Items(); }

    static size_t Add(T* item) {
        auto& items = Items();
        items.push_back(item);
        return items.size() - 1;
    }

    // Removes item from its slot; slotOf(instance) is an instance's record of its slot, which
    // the instance moved into that slot gets anew. An item must leave in the run it joined:
    // elsewhere its slot holds another run's instance.
    template <class SlotOf>
    static void Remove(T* item, size_t slot, SlotOf slotOf) {
        auto& items = Items();
        if (slot >= items.size() || items[slot] != item) {
            ProgrammerError("LiveList: an instance left a run it did not join");
            return;
        }
        SwapRemove(items, slot, slotOf);
    }

private:
    struct Live {
        std::vector<T*> items;
    };
    static std::vector<T*>& Items() { return Runtime::CurrentState().Get<Live>().items; }
};

}  // namespace arena
