#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace arena {

class Component;

// Delayed and repeating calls of components' operations by name, due in game
// time. Owned by the runtime; components use it through Component::Invoke.
class InvokeScheduler {
public:
    using Method = void (Component::*)();

    InvokeScheduler();

    // A call of method (or call) on target after delay; rate < 0 means once.
    void Add(Component* target, std::string_view name, double due, float rate, Method method,
             std::function<void()> call);
    void Cancel(const Component* target, std::string_view name);
    void CancelAll(const Component* target);
    bool IsPending(const Component* target, std::string_view name) const;
    bool IsPending(const Component* target) const;
    // Runs every call due at or before now, earliest first (ties in order of scheduling).
    void RunDue(double now);
    int PendingCount() const { return static_cast<int>(entries_.size()); }
    // Gives back spare capacity; returns the bytes released.
    long Trim();

private:
    struct Entry {
        Component* target = nullptr;
        std::array<char, 48> name{};
        double due = 0.0;
        float rate = -1.0f;
        uint64_t order = 0;
        int heapAt = -1;  // its place in heap_
        Method method = nullptr;
        std::function<void()> call;
    };
    static bool SameName(const Entry& e, std::string_view name);
    // Earlier due time first, ties in scheduling order.
    bool Before(int a, int b) const;
    void Place(int heapAt, int entry);
    void SiftUp(int heapAt);
    void SiftDown(int heapAt);
    // Drops entry i: out of the heap, and the last entry moves into its slot.
    void Erase(size_t i);

    // Room for a full match's pending calls (a timer per tile, player and effect at the
    // busiest moment), so play does not grow the lists.
    static constexpr size_t kReservedEntries = 1024;
    std::vector<Entry> entries_;  // the pending calls, in no order
    std::vector<int> heap_;       // indices into entries_, a binary min-heap on (due, order)
    uint64_t nextOrder_ = 0;
};

}  // namespace arena
