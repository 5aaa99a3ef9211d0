#include "content/audio/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace arena {
namespace {

constexpr int kRate = SoundEffects::kSampleRate;

std::vector<SoundEffects::Id> AllEffects() {
    std::vector<SoundEffects::Id> ids;
    for (int i = 0; i < SoundEffects::kCount; ++i) {
        ids.push_back(static_cast<SoundEffects::Id>(i));
    }
    return ids;
}

// How loud a short sound feels: the RMS of its loudest 50 ms, in steps of 5 ms.
double Loudness(const std::vector<float>& s) {
    const size_t window = kRate / 20;
    double best = 0.0;
    for (size_t at = 0; at + window <= s.size(); at += kRate / 200) {
        double sum = 0.0;
        for (size_t i = at; i < at + window; ++i) {
            sum += static_cast<double>(s[i]) * s[i];
        }
        best = std::max(best, sum / window);
    }
    return std::sqrt(best);
}

// The average pitch over a stretch, from its rate of upward zero crossings.
double CrossingHz(const std::vector<float>& s, size_t from, size_t to) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            ++crossings;
        }
    }
    return crossings * static_cast<double>(kRate) / static_cast<double>(to - from);
}

TEST(SoundEffectsTest, EveryEffectIsShortAudibleUnclippedAndCleanAtItsEdges) {
    for (SoundEffects::Id id : AllEffects()) {
        SCOPED_TRACE(SoundEffects::Name(id));
        const std::vector<float> s = SoundEffects::Synthesise(id);
        ASSERT_EQ(s.size(), SoundEffects::Frames(id));
        EXPECT_LE(s.size(), static_cast<size_t>(1.2 * kRate));
        EXPECT_GT(Loudness(s), 0.1);
        float peak = 0.0f;
        for (float x : s) {
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_LT(peak, 0.95f);
        EXPECT_LT(std::fabs(s.front()), 0.01f);
        EXPECT_LT(std::fabs(s.back()), 0.01f);
    }
}

TEST(SoundEffectsTest, EffectsShareOneLoudness) {
    std::vector<double> db;
    for (SoundEffects::Id id : AllEffects()) {
        db.push_back(20.0 * std::log10(Loudness(SoundEffects::Synthesise(id))));
    }
    std::vector<double> sorted = db;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < db.size(); ++i) {
        EXPECT_NEAR(db[i], median, 1.0) << SoundEffects::Name(static_cast<SoundEffects::Id>(i));
    }
}

TEST(SoundEffectsTest, SelectRisesAndCloseFalls) {
    // The two interface sounds must tell "yes" from "no" by ear: their pitch moves apart.
    const std::vector<float> select = SoundEffects::Synthesise(SoundEffects::Id::SelectClick);
    const std::vector<float> close = SoundEffects::Synthesise(SoundEffects::Id::CloseClick);
    const size_t early = kRate / 200;  // the first 5 ms against the 5 ms at 40 ms
    const size_t later = kRate / 25;
    EXPECT_GT(CrossingHz(select, later, later + early), 1.3 * CrossingHz(select, 0, early));
    EXPECT_LT(CrossingHz(close, later, later + early), 0.8 * CrossingHz(close, 0, early));
}

TEST(SoundEffectsTest, TheSinkingTileSitsLowAndTheGemHigh) {
    // Sounds heard all match long stay apart in register, so a gem never masks a tile.
    const std::vector<float> tile = SoundEffects::Synthesise(SoundEffects::Id::TileSinkBloop);
    const std::vector<float> gem = SoundEffects::Synthesise(SoundEffects::Id::GemChime);
    const size_t span = kRate / 10;
    EXPECT_LT(CrossingHz(tile, 0, span), 300.0);
    EXPECT_GT(CrossingHz(gem, 0, span), 1000.0);
}

}  // namespace
}  // namespace arena
