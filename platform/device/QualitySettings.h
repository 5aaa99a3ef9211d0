#pragma once

namespace arena {

// The platform's quality levels and frame-rate target. Level 0 is normal;
// level 1 saves battery and locks the frame rate at 30. Front ends read the
// effective frame rate to pace their frames.
class QualitySettings {
public:
    static constexpr int kNormal = 0;
    static constexpr int kBatterySaving = 1;

    static void SetQualityLevel(int level);
    static int QualityLevel();
    // The frame rate the game asks for (60 by default).
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    // What the front end paces to: the target, at most 30 while saving battery.
    static int EffectiveFrameRate();
};

}  // namespace arena
