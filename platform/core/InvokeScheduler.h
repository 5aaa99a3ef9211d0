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
    int PendingCount() const { return static_cast<int>(entries_.size() - free_.size()); }
    // Gives back spare capacity; returns the bytes released.
    long Trim();

private:
    struct Entry {
        Component* target = nullptr;
        std::array<char, 48> name{};
        double due = 0.0;
        float rate = -1.0f;
        uint64_t order = 0;
        bool live = false;
        Method method = nullptr;
        std::function<void()> call;
    };
    // The queue holds the due time and order a slot had when queued; a slot cancelled or
    // rescheduled since then no longer matches, and its item is dropped when it comes up.
    struct Queued {
        double due;
        uint64_t order;
        int slot;
    };
    static bool SameName(const Entry& e, std::string_view name);
    static bool Later(const Queued& a, const Queued& b);
    bool Current(const Queued& q) const;
    void Queue(int slot);
    // Frees a slot; queued: its item is still in the queue and turns stale.
    void Release(int slot, bool queued);
    void RebuildQueue();

    // Room for a full match's pending calls (a timer per tile, player and effect at the
    // busiest moment), so play does not grow the lists.
    static constexpr size_t kReservedEntries = 1024;
    std::vector<Entry> entries_;  // slots; a released one waits in free_ for the next call
    std::vector<int> free_;
    std::vector<Queued> queue_;   // a min-heap on (due, order)
    size_t stale_ = 0;            // items in queue_ whose slot moved on
    uint64_t nextOrder_ = 0;
};

}  // namespace arena
