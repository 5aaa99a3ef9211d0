#include "platform/core/LogOnce.h"

#include <atomic>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace arena {
namespace {

// The places that have spoken in this run, by slot.
struct SaidLines {
    std::vector<bool> said;
};

// More places than the program has: resizing within it takes nothing from the heap.
constexpr size_t kPlaces = 512;

size_t NextSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

LogOnce::LogOnce() : slot_(NextSlot()) {}

void LogOnce::PrepareRun() {
    Runtime::CurrentState().Get<SaidLines>().said.reserve(kPlaces);
}

bool LogOnce::First() {
    std::vector<bool>& said = Runtime::CurrentState().Get<SaidLines>().said;
    if (slot_ >= said.size()) {
        said.resize(slot_ + 1, false);
    }
    if (said[slot_]) {
        return false;
    }
    said[slot_] = true;
    return true;
}

void LogOnce::Line(const char* line) {
    if (First()) {
        Log::Line(line);
    }
}

void LogOnce::Line(const std::string& line) {
    if (First()) {
        Log::Line(line);
    }
}

}  // namespace arena
