#include "platform/core/InvokeScheduler.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/ProgrammerError.h"

namespace arena {
namespace {

// A repeating call with a tiny rate could otherwise fire without end within one frame.
constexpr int kMaxCallsPerFrame = 100000;
constexpr float kMinRate = 0.0001f;

}  // namespace

bool InvokeScheduler::SameName(const Entry& e, std::string_view name) {
    return std::string_view(e.name.data()) == name;
}

void InvokeScheduler::Add(Component* target, std::string_view name, double due, float rate,
                          Method method, std::function<void()> call) {
    Entry e;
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
    e.method = method;
    e.call = std::move(call);
    if (entries_.empty() || due < earliest_) {
        earliest_ = due;
    }
    entries_.push_back(std::move(e));
}

void InvokeScheduler::Cancel(const Component* target, std::string_view name) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.target == target && SameName(e, name); }),
                   entries_.end());
}

void InvokeScheduler::CancelAll(const Component* target) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.target == target; }),
                   entries_.end());
}

bool InvokeScheduler::IsPending(const Component* target, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.target == target && SameName(e, name); });
}

bool InvokeScheduler::IsPending(const Component* target) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target == target; });
}

void InvokeScheduler::RunDue(double now) {
    if (entries_.empty() || now < earliest_) {
        return;
    }
    for (int calls = 0; calls < kMaxCallsPerFrame; ++calls) {
        int best = -1;
        double nextEarliest = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.due > now) {
                nextEarliest = std::min(nextEarliest, e.due);
                continue;
            }
            if (best < 0 || e.due < entries_[best].due ||
                (e.due == entries_[best].due && e.order < entries_[best].order)) {
                best = static_cast<int>(i);
            }
        }
        if (best < 0) {
            earliest_ = nextEarliest;
            return;
        }
        Entry& due = entries_[static_cast<size_t>(best)];
        Component* target = due.target;
        const Method method = due.method;
        std::function<void()> call;
        if (due.rate >= 0.0f) {
            due.due += due.rate;
            due.order = nextOrder_++;
            call = due.call;  // a copy: the entry stays for the next repeat
        } else {
            call = std::move(due.call);
            entries_.erase(entries_.begin() + best);
        }
        // The call may add or cancel entries; nothing above is used after it.
        if (method != nullptr) {
            (target->*method)();
        } else if (call) {
            call();
        }
    }
    Log::Line("INVOKE too many calls in one frame; the rest wait for the next frame");
}

long InvokeScheduler::Trim() {
    const size_t before = entries_.capacity();
    std::vector<Entry> compact(entries_.begin(), entries_.end());
    compact.reserve(kReservedEntries);
    entries_.swap(compact);
    return static_cast<long>((before - std::min(before, entries_.capacity())) * sizeof(Entry));
}

}  // namespace arena
