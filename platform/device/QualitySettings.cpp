/*
 * Holds the quality level and target frame rate per Runtime, and works out the effective rate on
 * reading, so leaving battery saving restores the full target.
 */
#include "platform/device/QualitySettings.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace arena {
namespace {

struct QualityState {
    int level = QualitySettings::kNormal;
    int targetFps = 60;
};

QualityState& State() { return Runtime::CurrentState().Get<QualityState>(); }

}  // namespace

void QualitySettings::SetQualityLevel(int level) {
    if (level != kNormal && level != kBatterySaving) {
        Log::Line("QUALITY level " + std::to_string(level) + " unknown, using normal");
        // An unknown level also ends battery saving if it was on.
        level = kNormal;
    }
    State().level = level;
}

int QualitySettings::QualityLevel() { return State().level; }

void QualitySettings::SetTargetFrameRate(int fps) { State().targetFps = std::clamp(fps, 1, 240); }

int QualitySettings::TargetFrameRate() { return State().targetFps; }

int QualitySettings::EffectiveFrameRate() {
    const QualityState& s = State();
    // While saving battery a target of 60 gives 30, but 20 stays 20.
    return s.level == kBatterySaving ? std::min(s.targetFps, 30) : s.targetFps;
}

}  // namespace arena
