#pragma once

#include <vector>

namespace arena {

// Lowers what each picture costs while frames keep coming later than the display's pace: a
// phone's browser (or one drawing in software) may not fill a multisampled, full-resolution
// picture every display frame. It watches the intervals between the frames it is given, in
// windows of about a second; a window whose median interval is well over the target takes one
// step down: first multisampling goes, then the drawing resolution shrinks, to at least half.
// A step after which frames come no sooner is taken back, and the level then stays; it never
// steps back up otherwise (a picture that changes back and forth is worse than a steady one).
class AdaptiveQuality {
public:
    struct Level {
        int msaaLimit;      // most samples per pixel (0: as the camera asks)
        double pixelScale;  // drawing pixels per display pixel
    };

    // Frames per window; a window's median over kSlowFactor times the target is slow.
    static constexpr int kWindow = 60;
    static constexpr double kSlowFactor = 1.2;
    // A step must bring the median interval below this share of the one before it.
    static constexpr double kGainFactor = 0.9;

    // One frame came intervalMs after the previous one; the game wants one every targetMs.
    // True when this changed the level.
    bool Observe(double intervalMs, double targetMs);
    // Forgets the window (after the page was hidden, or a step's own resize), keeping the level.
    void Restart();
    // Starts from this step instead of the top, before any frame was observed (a browser that
    // draws in software starts without multisampling); a step taken back never goes above it.
    void StartAt(int step);

    int Step() const { return step_; }
    bool AtLowest() const;
    Level Current() const;

private:
    std::vector<double> window_;
    int step_ = 0;
    double stepMedian_ = 0.0;  // the median that made the last step; 0 once judged
    bool settled_ = false;
};

}  // namespace arena
