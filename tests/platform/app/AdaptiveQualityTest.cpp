#include <gtest/gtest.h>

#include "platform/app/AdaptiveQuality.h"

namespace arena {
namespace {

constexpr double kTarget = 1000.0 / 60.0;

// Feeds one window of frames: `late` of them `factor` times the target apart, the rest on time.
bool Window(AdaptiveQuality& quality, int late, double factor = 2.0) {
    bool changed = false;
    for (int i = 0; i < AdaptiveQuality::kWindow; ++i) {
        changed = quality.Observe(i < late ? factor * kTarget : kTarget, kTarget) || changed;
    }
    return changed;
}

// A window with most frames late steps down once, multisampling first, then the resolution, as
// long as each step brings frames sooner; a window with a few late ones (a hiccup) keeps the
// level; the ladder ends at half resolution; a restart forgets a half-filled window.
TEST(AdaptiveQuality, StepsDownWhileWindowsAreMostlyLateAndStopsAtHalfResolution) {
    AdaptiveQuality quality;
    EXPECT_EQ(quality.Current().msaaLimit, 0);
    EXPECT_DOUBLE_EQ(quality.Current().pixelScale, 1.0);

    EXPECT_FALSE(Window(quality, AdaptiveQuality::kWindow / 3));
    EXPECT_EQ(quality.Step(), 0);
    EXPECT_TRUE(Window(quality, AdaptiveQuality::kWindow, 3.0));
    EXPECT_EQ(quality.Current().msaaLimit, 1);
    EXPECT_DOUBLE_EQ(quality.Current().pixelScale, 1.0);

    for (int i = 0; i < AdaptiveQuality::kWindow - 1; ++i) {
        quality.Observe(3.0 * kTarget, kTarget);
    }
    quality.Restart();
    EXPECT_FALSE(quality.Observe(3.0 * kTarget, kTarget));
    EXPECT_EQ(quality.Step(), 1);

    double scale = quality.Current().pixelScale;
    for (const double factor : {2.5, 2.0, 1.6}) {
        EXPECT_TRUE(Window(quality, AdaptiveQuality::kWindow, factor));
        EXPECT_LT(quality.Current().pixelScale, scale);
        scale = quality.Current().pixelScale;
    }
    EXPECT_TRUE(quality.AtLowest());
    EXPECT_DOUBLE_EQ(quality.Current().pixelScale, 0.5);
    EXPECT_FALSE(Window(quality, AdaptiveQuality::kWindow, 1.4));
    EXPECT_FALSE(Window(quality, AdaptiveQuality::kWindow, 1.4));
    EXPECT_EQ(quality.Step(), 4);
}

// Frames that come no sooner after a step (the picture is not what holds them back) take the
// step back, and the level then stays whatever follows.
TEST(AdaptiveQuality, AStepThatBringsNothingIsTakenBackForGood) {
    AdaptiveQuality quality;
    EXPECT_TRUE(Window(quality, AdaptiveQuality::kWindow, 2.0));
    EXPECT_TRUE(Window(quality, AdaptiveQuality::kWindow, 1.6));
    EXPECT_EQ(quality.Step(), 2);
    EXPECT_TRUE(Window(quality, AdaptiveQuality::kWindow, 1.55));
    EXPECT_EQ(quality.Step(), 1);
    EXPECT_FALSE(Window(quality, AdaptiveQuality::kWindow, 3.0));
    EXPECT_EQ(quality.Step(), 1);
}

// A picture drawn in software starts without multisampling; a later step that brings nothing
// goes back to there, not to multisampling.
TEST(AdaptiveQuality, StartsWhereItIsToldAndTakesBackOnlyToThere) {
    AdaptiveQuality quality;
    quality.StartAt(1);
    EXPECT_EQ(quality.Current().msaaLimit, 1);
    EXPECT_DOUBLE_EQ(quality.Current().pixelScale, 1.0);
    EXPECT_TRUE(Window(quality, AdaptiveQuality::kWindow, 2.0));
    EXPECT_EQ(quality.Step(), 2);
    EXPECT_TRUE(Window(quality, AdaptiveQuality::kWindow, 1.95));
    EXPECT_EQ(quality.Step(), 1);
    EXPECT_FALSE(Window(quality, AdaptiveQuality::kWindow, 3.0));
    EXPECT_EQ(quality.Step(), 1);
    quality.StartAt(99);
    EXPECT_TRUE(quality.AtLowest());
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
