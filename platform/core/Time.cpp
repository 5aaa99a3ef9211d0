/*
 * Reads and writes the adjustable timing knobs on whichever clock is current, so a value set while
 * no runtime exists lands in the detached store's clock. Setters clamp silently instead of
 * rejecting bad input.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace arena {

Time::State& Time::Detached() { return RuntimeState::Detached().Get<Time::State>(); }

float Time::TimeScale() { return Mutable().timeScale; }
void Time::SetTimeScale(float scale) { Mutable().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return Mutable().fixedDeltaTime; }
// The floor keeps the interval above zero: 0 or -1 is stored as 0.0001.
void Time::SetFixedDeltaTime(float seconds) { Mutable().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::MaximumDeltaTime() { return Mutable().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { Mutable().maximumDeltaTime = std::max(0.0001f, seconds); }
float Time::MaximumParticleDeltaTime() { return Mutable().maximumParticleDeltaTime; }
void Time::SetMaximumParticleDeltaTime(float seconds) {
    Mutable().maximumParticleDeltaTime = std::max(0.0001f, seconds);
}

}  // namespace arena
