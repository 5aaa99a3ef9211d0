#include "platform/core/InvokeScheduler.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/ProgrammerError.h"

namespace arena {
namespace {

// A repeating call with a tiny rate could otherwise fire without end within one frame.
constexpr int kMaxCallsPerFrame = 100000;
constexpr float kMinRate = 0.0001f;

}  // namespace

InvokeScheduler::InvokeScheduler() {
    entries_.reserve(kReservedEntries);
    free_.reserve(kReservedEntries);
    // Stale items are at most as many as live ones before the queue is rebuilt.
    queue_.reserve(2 * kReservedEntries);
}

bool InvokeScheduler::SameName(const Entry& e, std::string_view name) {
    return std::string_view(e.name.data()) == name;
}

// std heap functions keep the largest first; "larger" here is later, so the top is the earliest.
bool InvokeScheduler::Later(const Queued& a, const Queued& b) {
    return a.due > b.due || (a.due == b.due && a.order > b.order);
}

bool InvokeScheduler::Current(const Queued& q) const {
    const Entry& e = entries_[static_cast<size_t>(q.slot)];
    return e.live && e.order == q.order;
}

void InvokeScheduler::Queue(int slot) {
    const Entry& e = entries_[static_cast<size_t>(slot)];
    queue_.push_back({e.due, e.order, slot});
    std::push_heap(queue_.begin(), queue_.end(), Later);
}

void InvokeScheduler::Release(int slot, bool queued) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    e.live = false;
    e.target = nullptr;
    e.call = nullptr;
    free_.push_back(slot);
    if (!queued) {
        return;
    }
    stale_++;
    // Cancelled calls far ahead would pile up in the queue until their time.
    if (stale_ > 64 && stale_ * 2 > queue_.size()) {
        RebuildQueue();
    }
}

void InvokeScheduler::RebuildQueue() {
    queue_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].live) {
            queue_.push_back({entries_[i].due, entries_[i].order, static_cast<int>(i)});
        }
    }
    std::make_heap(queue_.begin(), queue_.end(), Later);
    stale_ = 0;
}

void InvokeScheduler::Add(Component* target, std::string_view name, double due, float rate,
                          Method method, std::function<void()> call) {
    int slot = 0;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[static_cast<size_t>(slot)];
    e.target = target;
    const size_t n = std::min(name.size(), e.name.size() - 1);
    if (n < name.size()) {
        // Names are the code's own operation names: a longer one is a slip, and the cut name
        // would never match a later Cancel or IsPending of the full one.
        ProgrammerError("INVOKE name longer than " + std::to_string(e.name.size() - 1) +
                        " characters, cut: " + std::string(name));
    }
    std::memcpy(e.name.data(), name.data(), n);
    e.name[n] = '\0';
    e.due = due;
    e.rate = rate < 0.0f ? -1.0f : std::max(rate, kMinRate);
    e.order = nextOrder_++;
    e.live = true;
    e.method = method;
    e.call = std::move(call);
    Queue(slot);
}

void InvokeScheduler::Cancel(const Component* target, std::string_view name) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].live && entries_[i].target == target && SameName(entries_[i], name)) {
            Release(static_cast<int>(i), true);
        }
    }
}

void InvokeScheduler::CancelAll(const Component* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].live && entries_[i].target == target) {
            Release(static_cast<int>(i), true);
        }
    }
}

bool InvokeScheduler::IsPending(const Component* target, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.live && e.target == target && SameName(e, name); });
}

bool InvokeScheduler::IsPending(const Component* target) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.live && e.target == target; });
}

void InvokeScheduler::RunDue(double now) {
    int calls = 0;
    while (!queue_.empty() && queue_.front().due <= now) {
        const Queued top = queue_.front();
        std::pop_heap(queue_.begin(), queue_.end(), Later);
        queue_.pop_back();
        if (!Current(top)) {
            stale_--;
            continue;
        }
        if (calls++ == kMaxCallsPerFrame) {
            queue_.push_back(top);
            std::push_heap(queue_.begin(), queue_.end(), Later);
            Log::Line("INVOKE too many calls in one frame; the rest wait for the next frame");
            return;
        }
        Entry& due = entries_[static_cast<size_t>(top.slot)];
        Component* target = due.target;
        const Method method = due.method;
        std::function<void()> call;
        if (due.rate >= 0.0f) {
            due.due += due.rate;
            due.order = nextOrder_++;
            call = due.call;  // a copy: the entry stays for the next repeat
            Queue(top.slot);
        } else {
            call = std::move(due.call);
            Release(top.slot, false);
        }
        // The call may add or cancel entries; nothing above is used after it.
        if (method != nullptr) {
            (target->*method)();
        } else if (call) {
            call();
        }
    }
}

long InvokeScheduler::Trim() {
    const size_t before = entries_.capacity() * sizeof(Entry) + free_.capacity() * sizeof(int) +
                          queue_.capacity() * sizeof(Queued);
    std::vector<Entry> compact;
    compact.reserve(std::max(kReservedEntries, static_cast<size_t>(PendingCount())));
    for (Entry& e : entries_) {
        if (e.live) {
            compact.push_back(std::move(e));
        }
    }
    entries_.swap(compact);
    std::vector<int>().swap(free_);
    free_.reserve(kReservedEntries);
    std::vector<Queued>().swap(queue_);
    queue_.reserve(2 * std::max(kReservedEntries, entries_.size()));
    RebuildQueue();
    const size_t after = entries_.capacity() * sizeof(Entry) + free_.capacity() * sizeof(int) +
                         queue_.capacity() * sizeof(Queued);
    return static_cast<long>(before - std::min(before, after));
}

}  // namespace arena
