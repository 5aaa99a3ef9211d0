#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace arena {

Time::State& Time::Mutable() { return Runtime::CurrentTime(); }

float Time::DeltaTime() { return Mutable().deltaTime; }
float Time::UnscaledDeltaTime() { return Mutable().unscaledDeltaTime; }
double Time::Now() { return Mutable().now; }
double Time::RealTime() { return Mutable().realTime; }
long Time::FrameCount() { return Mutable().frameCount; }
bool Time::InFixedStep() { return Mutable().inFixedStep; }
float Time::TimeScale() { return Mutable().timeScale; }
void Time::SetTimeScale(float scale) { Mutable().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return Mutable().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { Mutable().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::MaximumDeltaTime() { return Mutable().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { Mutable().maximumDeltaTime = std::max(0.0001f, seconds); }
float Time::MaximumParticleDeltaTime() { return Mutable().maximumParticleDeltaTime; }
void Time::SetMaximumParticleDeltaTime(float seconds) {
    Mutable().maximumParticleDeltaTime = std::max(0.0001f, seconds);
}

}  // namespace arena
