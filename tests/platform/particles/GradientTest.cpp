/*
 * Checks how gradients and particle curves turn a time into a value: blending between neighbouring
 * keys, holding the end keys outside their range, and sorting keys that arrive out of order.
 * Expected values are worked out by hand and compared within a small tolerance. It also covers the
 * ready-made gradients and curves, and key lists that are too long or empty.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/particles/Gradient.h"
#include "platform/particles/ParticleCurve.h"

namespace arena {
namespace {

void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, const char* label) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << label << " channel " << i;
    }
}

// Alpha runs from 1 at time 0 to 0 at 0.8, so at 0.25 it is 1 - 0.25 / 0.8 = 0.6875, while the
// colour is halfway from red to green.
TEST(GradientTest, BlendsColourAndAlphaKeysSeparatelyAndClampsTime) {
    // Alpha keys at other times than colour keys, given out of order.
    const Gradient g({{1.0f, {0, 0, 1}}, {0.0f, {1, 0, 0}}, {0.5f, {0, 1, 0}}},
                     {{0.0f, 1.0f}, {0.8f, 0.0f}});
    struct Case {
        float t;
        glm::vec4 expected;
    };
    const Case cases[] = {
        {0.0f, {1, 0, 0, 1}},      {0.25f, {0.5f, 0.5f, 0, 0.6875f}},
        {0.5f, {0, 1, 0, 0.375f}}, {0.75f, {0, 0.5f, 0.5f, 0.0625f}},
        {1.0f, {0, 0, 1, 0}},      {-3.0f, {1, 0, 0, 1}},
        {7.0f, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        ExpectColor(g.Evaluate(c.t), c.expected, ("t=" + std::to_string(c.t)).c_str());
    }
}

// No blending here: 0.49 still gives the first key whole, and a key's own time already belongs to
// it.
TEST(GradientTest, FixedModeHoldsEachKeyUntilTheNext) {
    Gradient g({{0.0f, {1, 0, 0}}, {0.5f, {0, 1, 0}}}, {{0.0f, 1.0f}, {0.5f, 0.25f}},
               Gradient::Mode::Fixed);
    ExpectColor(g.Evaluate(0.49f), {1, 0, 0, 1}, "before the second key");
    ExpectColor(g.Evaluate(0.5f), {0, 1, 0, 0.25f}, "at the second key");
    ExpectColor(g.Evaluate(1.0f), {0, 1, 0, 0.25f}, "after the last key");
}

TEST(GradientTest, HelpersAndOverfullKeyListsFromData) {
    ExpectColor(Gradient().Evaluate(0.3f), {1, 1, 1, 1}, "default");
    ExpectColor(Gradient::Solid({0.2f, 0.4f, 0.6f, 0.5f}).Evaluate(0.9f), {0.2f, 0.4f, 0.6f, 0.5f},
                "solid");
    ExpectColor(Gradient::Between({1, 1, 1, 1}, {0, 0, 0, 0}).Evaluate(0.5f),
                {0.5f, 0.5f, 0.5f, 0.5f}, "between");

    // Key i has the value i, so the result tells which keys were kept. The first eight stay, the
    // last of them being key 7 at time 7/9, and the cut is logged once.
    Gradient::ColorKey colors[10];
    for (int i = 0; i < 10; ++i) {
        colors[i] = {static_cast<float>(i) / 9.0f, glm::vec3(static_cast<float>(i))};
    }
    Gradient g;
    const int before = Log::LineCount();
    g.SetKeys(colors, 10, nullptr, 0);
    EXPECT_EQ(Log::LineCount() - before, 1);
    EXPECT_EQ(g.ColorKeyCount(), Gradient::kMaxKeys);
    EXPECT_EQ(g.AlphaKeyCount(), 1);
    EXPECT_FLOAT_EQ(g.Evaluate(1.0f).r, 7.0f) << "the last kept key holds to the end";
    EXPECT_FLOAT_EQ(g.Evaluate(1.0f).a, 1.0f) << "no alpha keys means opaque";
}

TEST(ParticleCurveTest, InterpolatesBetweenKeysAndHoldsOutside) {
    const ParticleCurve curve({{0.8f, 0.0f}, {0.2f, 1.0f}, {0.5f, 3.0f}});
    struct Case {
        float t;
        float expected;
    };
    // 0.35 lies halfway between the keys at 0.2 and 0.5, so 1 and 3 give 2; 0.65 lies halfway from
    // 3 down to 0.
    const Case cases[] = {{0.0f, 1.0f},  {0.2f, 1.0f}, {0.35f, 2.0f}, {0.5f, 3.0f},
                          {0.65f, 1.5f}, {0.8f, 0.0f}, {1.0f, 0.0f},  {-1.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
    }
    EXPECT_FLOAT_EQ(ParticleCurve().Evaluate(0.7f), 1.0f);
    EXPECT_FLOAT_EQ(ParticleCurve::Linear(2.0f, 0.0f).Evaluate(0.25f), 1.5f);
    EXPECT_FLOAT_EQ(ParticleCurve::Constant(4.0f).Evaluate(0.9f), 4.0f);
}

}  // namespace
}  // namespace arena
