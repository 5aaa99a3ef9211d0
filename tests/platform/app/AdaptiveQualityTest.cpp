#include <gtest/gtest.h>

#include "platform/app/AdaptiveQuality.h"

namespace arena {
namespace {

constexpr double kTarget = 1000.0 / 60.0;

// Feeds one window of frames: `late` of them at twice the target, the rest on time.
bool Window(AdaptiveQuality& quality, int late) {
    bool stepped = false;
    for (int i = 0; i < AdaptiveQuality::kWindow; ++i) {
        stepped = quality.Observe(i < late ? 2.0 * kTarget : kTarget, kTarget) || stepped;
    }
    return stepped;
}

// A window with most frames late steps down once, multisampling first, then the resolution;
// a window with a few late ones (a hiccup) or on time keeps the level; the ladder ends at half
// resolution and stays there; a restart forgets a half-filled window.
TEST(AdaptiveQuality, StepsDownOnlyForWindowsMostlyLateAndStopsAtHalfResolution) {
    AdaptiveQuality quality;
    EXPECT_EQ(quality.Current().msaaLimit, 0);
    EXPECT_DOUBLE_EQ(quality.Current().pixelScale, 1.0);

    EXPECT_FALSE(Window(quality, AdaptiveQuality::kWindow / 3));
    EXPECT_EQ(quality.Step(), 0);
    EXPECT_TRUE(Window(quality, AdaptiveQuality::kWindow));
    EXPECT_EQ(quality.Current().msaaLimit, 1);
    EXPECT_DOUBLE_EQ(quality.Current().pixelScale, 1.0);

    for (int i = 0; i < AdaptiveQuality::kWindow - 1; ++i) {
        quality.Observe(3.0 * kTarget, kTarget);
    }
    quality.Restart();
    EXPECT_FALSE(quality.Observe(3.0 * kTarget, kTarget));
    EXPECT_EQ(quality.Step(), 1);

    double scale = quality.Current().pixelScale;
    while (Window(quality, AdaptiveQuality::kWindow)) {
        EXPECT_LT(quality.Current().pixelScale, scale);
        scale = quality.Current().pixelScale;
    }
    EXPECT_TRUE(quality.AtLowest());
    EXPECT_DOUBLE_EQ(quality.Current().pixelScale, 0.5);
    EXPECT_FALSE(Window(quality, AdaptiveQuality::kWindow));
}

// Frames paced at 30 by the game are on time against a 30 fps target; nonsense intervals count for nothing.
TEST(AdaptiveQuality, JudgesAgainstTheTargetAskedForAndIgnoresNonsense) {
    AdaptiveQuality quality;
    for (int i = 0; i < 3 * AdaptiveQuality::kWindow; ++i) {
        EXPECT_FALSE(quality.Observe(1000.0 / 30.0, 1000.0 / 30.0));
        EXPECT_FALSE(quality.Observe(-5.0, kTarget));
        EXPECT_FALSE(quality.Observe(40.0, 0.0));
    }
    EXPECT_EQ(quality.Step(), 0);
}

}  // namespace
}  // namespace arena
