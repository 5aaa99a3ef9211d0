#include "platform/core/ProgramClock.h"

#include <chrono>

namespace arena {
namespace {

using Clock = std::chrono::steady_clock;

// A static of the engine's library: made before main, which is near enough the exec for the
// start-up lines (the dynamic loader's few milliseconds come before it).
const Clock::time_point kProgramStart = Clock::now();

}  // namespace

double ProgramClock::Milliseconds() {
    return std::chrono::duration<double, std::milli>(Clock::now() - kProgramStart).count();
}

}  // namespace arena
