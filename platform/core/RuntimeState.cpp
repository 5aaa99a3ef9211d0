/*
 * Empties a store from its highest slot down and hands out slot numbers, which keep counting
 * across all stores and are not reset by Clear.
 */
#include "platform/core/RuntimeState.h"

#include <atomic>

namespace arena {

RuntimeState::~RuntimeState() { Clear(); }

void RuntimeState::Clear() {
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
        it->reset();
    }
    blocks_.clear();
}

RuntimeState& RuntimeState::Detached() {
    static RuntimeState store;
    return store;
}

size_t RuntimeState::NextSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace arena
