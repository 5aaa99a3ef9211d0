#pragma once

#include <vector>

namespace arena {

// Lowers what each picture costs while frames keep coming later than the display's pace: a
// phone's browser (or one drawing in software) may not fill a multisampled, full-resolution
// picture every display frame. It watches the intervals between the frames it is given, in
// windows of about a second; a window whose median interval is well over the target takes one
// step down: first multisampling goes, then the drawing resolution shrinks, to at least half.
// It never steps back up (a picture that changes back and forth is worse than a steady one).
class AdaptiveQuality {
public:
    struct Level {
        int msaaLimit;      // most samples per pixel (0: as the camera asks)
        double pixelScale;  // drawing pixels per display pixel
    };

    // Frames per window; a window's median over kSlowFactor times the target is slow.
    static constexpr int kWindow = 60;
    static constexpr double kSlowFactor = 1.2;

    // One frame came intervalMs after the previous one; the game wants one every targetMs.
    // True when this stepped the level down.
    bool Observe(double intervalMs, double targetMs);
    // Forgets the window (after the page was hidden, or a step's own resize), keeping the level.
    void Restart();

    int Step() const { return step_; }
    bool AtLowest() const;
    Level Current() const;

private:
    std::vector<double> window_;
    int step_ = 0;
};

}  // namespace arena
