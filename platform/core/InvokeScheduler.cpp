/*
 * Runs components' delayed and repeating calls in order of due time. The calls sit unsorted in
 * entries_, while heap_ is a binary min-heap of indices into it, and each entry records its own
 * heap slot so that it can be removed from the middle. Add and Erase keep both vectors and the
 * target's pendingCalls_ in step; RunDue takes calls from the top until the next one lies in the
 * future.
 */
#include "platform/core/InvokeScheduler.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/ProgrammerError.h"

namespace arena {
namespace {

// A repeating call with a tiny rate could otherwise fire without end within one frame.
constexpr int kMaxCallsPerFrame = 100000;
// Add raises a rate of 0 to this, so each repeat moves its due time forward: a 0.02 second frame
// holds about 200 repeats of such a call.
constexpr float kMinRate = 0.0001f;

}  // namespace

InvokeScheduler::InvokeScheduler() {
    entries_.reserve(kReservedEntries);
    heap_.reserve(kReservedEntries);
}

bool InvokeScheduler::SameName(const Entry& e, std::string_view name) {
    // Reads up to the terminator that Add writes.
    return std::string_view(e.name.data()) == name;
}

bool InvokeScheduler::Before(int a, int b) const {
    const Entry& x = entries_[static_cast<size_t>(a)];
    const Entry& y = entries_[static_cast<size_t>(b)];
    // The order number breaks ties, so calls due at the same moment run in the order they were
    // queued.
    return x.due < y.due || (x.due == y.due && x.order < y.order);
}

// Every move inside the heap goes through here, so that heap_[heapAt] == entry and the entry's
// heapAt keep agreeing.
void InvokeScheduler::Place(int heapAt, int entry) {
    heap_[static_cast<size_t>(heapAt)] = entry;
    entries_[static_cast<size_t>(entry)].heapAt = heapAt;
}

void InvokeScheduler::SiftUp(int heapAt) {
    const int entry = heap_[static_cast<size_t>(heapAt)];
    // Later parents slide down and the entry is written once at the end. From slot 5 the path is
    // 2, then 0.
    while (heapAt > 0) {
        const int parent = (heapAt - 1) / 2;
        if (!Before(entry, heap_[static_cast<size_t>(parent)])) {
            break;
        }
        Place(heapAt, heap_[static_cast<size_t>(parent)]);
        heapAt = parent;
    }
    Place(heapAt, entry);
}

void InvokeScheduler::SiftDown(int heapAt) {
    const int size = static_cast<int>(heap_.size());
    const int entry = heap_[static_cast<size_t>(heapAt)];
    for (;;) {
        int child = 2 * heapAt + 1;
        if (child >= size) {
            break;
        }
        // The earlier of the two children must move up, or it would end up below a later sibling.
        if (child + 1 < size && Before(heap_[static_cast<size_t>(child + 1)], heap_[static_cast<size_t>(child)])) {
            child++;
        }
        if (!Before(heap_[static_cast<size_t>(child)], entry)) {
            break;
        }
        Place(heapAt, heap_[static_cast<size_t>(child)]);
        heapAt = child;
    }
    Place(heapAt, entry);
}

void InvokeScheduler::Erase(size_t i) {
    const int at = entries_[i].heapAt;
    const int last = heap_.back();
    heap_.pop_back();
    // The last heap element fills the gap. It may come from another branch and so be earlier than
    // its new parent or later than its new children, hence both sifts; at most one moves it. If
    // the erased entry was itself last, nothing needs filling.
    if (at < static_cast<int>(heap_.size())) {
        Place(at, last);
        SiftDown(at);
        SiftUp(entries_[static_cast<size_t>(last)].heapAt);
    }
    // Must come before the entry is overwritten, since the target is read from it.
    entries_[i].target->pendingCalls_--;
    const size_t back = entries_.size() - 1;
    // The last entry fills the hole, so its index changes and its heap slot must follow: erasing 1
    // of 5 entries moves entry 4 to 1. Indices and references held across an Erase are therefore
    // stale.
    if (i != back) {
        entries_[i] = std::move(entries_[back]);
        heap_[static_cast<size_t>(entries_[i].heapAt)] = static_cast<int>(i);
    }
    entries_.pop_back();
}

void InvokeScheduler::Add(Component* target, std::string_view name, double due, float rate,
                          Method method, std::function<void()> call) {
    Entry e;
    e.target = target;
    // Leaves one character for the terminator.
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
    // Negative means once. Zero or more means repeat, with the floor applied.
    e.rate = rate < 0.0f ? -1.0f : std::max(rate, kMinRate);
    e.order = nextOrder_++;
    e.method = method;
    e.call = std::move(call);
    target->pendingCalls_++;
    entries_.push_back(std::move(e));
    heap_.push_back(static_cast<int>(entries_.size() - 1));
    SiftUp(static_cast<int>(heap_.size() - 1));
}

// Most components have nothing pending: they are answered without a look at the list.
void InvokeScheduler::Cancel(const Component* target, std::string_view name) {
    // After an Erase, i stays put because another entry has moved into that place. The count drops
    // with each Erase, so the scan ends once nothing is left for this target.
    for (size_t i = 0; i < entries_.size() && target->pendingCalls_ > 0;) {
        if (entries_[i].target == target && SameName(entries_[i], name)) {
            Erase(i);
        } else {
            ++i;
        }
    }
}

void InvokeScheduler::CancelAll(const Component* target) {
    for (size_t i = 0; i < entries_.size() && target->pendingCalls_ > 0;) {
        if (entries_[i].target == target) {
            Erase(i);
        } else {
            ++i;
        }
    }
}

bool InvokeScheduler::IsPending(const Component* target, std::string_view name) const {
    // The count settles the common case without a scan.
    return target->pendingCalls_ > 0 &&
           std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.target == target && SameName(e, name); });
}

bool InvokeScheduler::IsPending(const Component* target) const {
    return target->pendingCalls_ > 0 &&
           std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target == target; });
}

void InvokeScheduler::RunDue(double now) {
    // Looks at the top afresh each round, so a call queued by another call and already due still
    // runs in this pass.
    for (int calls = 0; !heap_.empty(); ++calls) {
        const size_t top = static_cast<size_t>(heap_.front());
        Entry& due = entries_[top];
        if (due.due > now) {
            return;
        }
        if (calls == kMaxCallsPerFrame) {
            Log::Line("INVOKE too many calls in one frame; the rest wait for the next frame");
            return;
        }
        Component* target = due.target;
        const Method method = due.method;
        std::function<void()> call;
        // A repeat is queued again before it runs, so the call can cancel itself. The next time
        // counts from the old due time, not from now: due 1.0 with rate 0.5 at now 2.2 runs for
        // 1.0, 1.5 and 2.0, then waits for 2.5. The new order number puts it behind others due at
        // the same time.
        if (due.rate >= 0.0f) {
            due.due += due.rate;
            due.order = nextOrder_++;
            call = due.call;  // a copy: the entry stays for the next repeat
            SiftDown(0);
        } else {
            // Moved out first because Erase destroys the entry. A single call is thus no longer
            // pending while it runs.
            call = std::move(due.call);
            Erase(top);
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
    const size_t before = entries_.capacity() * sizeof(Entry) + heap_.capacity() * sizeof(int);
    std::vector<Entry> compact;
    compact.reserve(std::max(kReservedEntries, entries_.size()));
    // Entries keep their positions, so the indices in heap_ and each heapAt stay valid. The old
    // buffers are freed on return.
    std::move(entries_.begin(), entries_.end(), std::back_inserter(compact));
    entries_.swap(compact);
    std::vector<int> heap;
    heap.reserve(std::max(kReservedEntries, heap_.size()));
    heap.assign(heap_.begin(), heap_.end());
    heap_.swap(heap);
    const size_t after = entries_.capacity() * sizeof(Entry) + heap_.capacity() * sizeof(int);
    // The min keeps the unsigned difference from wrapping if the new buffers turn out larger; the
    // result is then 0.
    return static_cast<long>(before - std::min(before, after));
}

}  // namespace arena
