#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace arena {

// The engine's state blocks of one run (the clock, the random sequence, the screen, the
// settings, ...): one block of each kind, made with its start-up values on first use and
// dropped with the store. Each runtime owns one store, so a new runtime starts clean and
// nothing one run leaves behind reaches the next. The engine's static calls (Time::Now(),
// Screen::Width()) read the current runtime's store through Runtime::CurrentState().
// Main thread only.
class RuntimeState {
public:
    RuntimeState() = default;
    RuntimeState(const RuntimeState&) = delete;
    RuntimeState& operator=(const RuntimeState&) = delete;
    ~RuntimeState();

    // The block of kind T, made on first use.
    template <class T>
    T& Get();

    // Drops every block, newest first: the next Get of each kind starts from start-up values.
    void Clear();

    // The store used while no runtime exists (a tool or test working without one).
    static RuntimeState& Detached();

private:
    struct Block {
        virtual ~Block() = default;
    };
    template <class T>
    struct Holder final : Block {
        T value{};
    };

    // Slots are handed out once per kind for the whole process, so every store uses the
    // same index for the same kind and a lookup is one index, not a search.
    static size_t NextSlot();
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    // Kept out of line: Get is read on every tick, and the first-use path inlined into it
    // made each call save and restore half the registers.
    template <class T>
    [[gnu::noinline]] T& Make(size_t slot);

    std::vector<std::unique_ptr<Block>> blocks_;
};

template <class T>
T& RuntimeState::Get() {
    const size_t slot = SlotOf<T>();
    if (slot < blocks_.size() && blocks_[slot] != nullptr) {
        return static_cast<Holder<T>*>(blocks_[slot].get())->value;
    }
    return Make<T>(slot);
}

template <class T>
T& RuntimeState::Make(size_t slot) {
    if (slot >= blocks_.size()) {
        blocks_.resize(slot + 1);
    }
    auto holder = std::make_unique<Holder<T>>();
    T& value = holder->value;
    blocks_[slot] = std::move(holder);
    return value;
}

}  // namespace arena
