#pragma once

#include <atomic>
#include <string>

namespace arena {

// A log line said once per run, for a condition that would otherwise repeat
// every frame or every call. Kept as a function-local static at the place
// that reports; First() lets a caller build the line only when it is said
// (no allocation on the repeats).
class LogOnce {
public:
    // True on the first call only.
    bool First() { return !said_.exchange(true, std::memory_order_relaxed); }
    // Logs line the first time; later calls do nothing.
    void Line(const char* line);
    void Line(const std::string& line);

private:
    std::atomic<bool> said_{false};
};

}  // namespace arena
