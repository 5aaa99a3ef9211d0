#pragma once

#include <cstddef>
#include <string>

namespace arena {

// A log line said once per run, for a condition that would otherwise repeat
// every frame or every call. Kept as a function-local static at the place
// that reports; whether it was said is the current runtime's, so a new run
// says it again and a nested run leaves the outer one's alone. First() lets
// a caller build the line only when it is said (no allocation on the
// repeats). Main thread only, as the runtime's state is.
class LogOnce {
public:
    LogOnce();
    LogOnce(const LogOnce&) = delete;
    LogOnce& operator=(const LogOnce&) = delete;

    // Makes the run's record of what was said, with room for every place, so that the first
    // line said in play takes nothing from the heap. The runtime calls it as it starts.
    static void PrepareRun();

    // True on the first call of this run only.
    bool First();
    // Logs line the first time in this run; later calls do nothing.
    void Line(const char* line);
    void Line(const std::string& line);

private:
    size_t slot_;  // this place's flag among the run's, handed out once per process
};

}  // namespace arena
