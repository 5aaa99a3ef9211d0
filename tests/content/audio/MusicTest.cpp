#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "content/audio/MusicComposer.h"
#include "content/audio/MusicStream.h"
#include "content/audio/MusicTracks.h"
#include "content/audio/SoundBank.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStream.h"

namespace arena {
namespace {

// The tracks as the game gets them: each streamed clip opened as a voice opens it, read
// for one loop and the first seconds of the next (made once per run).
class MusicTest : public ::testing::Test {
protected:
    static constexpr int kRate = MusicComposer::kSampleRate;
    static constexpr std::size_t kIntoNextLoop = 7 * kRate;

    struct Heard {
        std::vector<float> stereo;  // interleaved, loop + kIntoNextLoop frames
        std::size_t loop = 0;
        float At(std::size_t frame, int channel) const { return stereo[2 * frame + channel]; }
    };

    static void SetUpTestSuite() {
        styles_ = MusicTracks::All();
        clips_ = SoundBank::Shared().Music();
        heard_.clear();
        for (const auto& clip : clips_) {
            Heard h;
            h.loop = clip->Frames();
            const std::unique_ptr<AudioStream> stream = clip->OpenStream();
            std::vector<std::int16_t> pcm(2 * (h.loop + kIntoNextLoop));
            for (std::size_t at = 0; at < h.loop + kIntoNextLoop; at += 4096) {
                stream->Read(pcm.data() + 2 * at, std::min<std::size_t>(4096, h.loop + kIntoNextLoop - at));
            }
            h.stereo.reserve(pcm.size());
            for (std::int16_t s : pcm) {
                h.stereo.push_back(static_cast<float>(s) / 32767.0f);
            }
            heard_.push_back(std::move(h));
        }
    }

    // The first loop, as mono.
    static std::vector<float> Mono(const Heard& heard) {
        std::vector<float> mono(heard.loop);
        for (size_t i = 0; i < mono.size(); ++i) {
            mono[i] = 0.5f * (heard.At(i, 0) + heard.At(i, 1));
        }
        return mono;
    }

    // The attacks of a track, 1 ms apart: squared rises of its 25 ms level, which the kick
    // and the snare lead (a window that long is deaf to the waves of low notes).
    static std::vector<double> Attacks(const std::vector<float>& mono, int rate) {
        const size_t hop = static_cast<size_t>(rate) / 1000;
        const size_t window = 25 * hop;
        std::vector<double> level;
        double sum = 0.0;
        for (size_t i = 0; i < mono.size(); ++i) {
            sum += static_cast<double>(mono[i]) * mono[i];
            if (i >= window) {
                sum -= static_cast<double>(mono[i - window]) * mono[i - window];
            }
            if (i >= window && i % hop == 0) {
                level.push_back(std::sqrt(std::max(0.0, sum) / window));
            }
        }
        std::vector<double> attacks(level.size(), 0.0);
        for (size_t k = 10; k < level.size(); ++k) {
            const double rise = std::max(0.0, level[k] - level[k - 10]);
            attacks[k] = rise * rise;
        }
        return attacks;
    }

    // How much the attacks repeat after one bar of the given tempo (give or take 6 ms):
    // high for the track's own bar, which its rhythm repeats, and lower for a bar length
    // that lands its beats between the track's own.
    static double BarRepeat(const std::vector<double>& attacks, double bpm) {
        const auto lag = static_cast<size_t>(std::lround(240.0 / bpm * 1000.0));
        double same = 0.0;
        double all = 0.0;
        for (size_t k = 0; k + lag + 6 < attacks.size(); ++k) {
            double later = 0.0;
            for (size_t j = k + lag - 6; j <= k + lag + 6; ++j) {
                later = std::max(later, attacks[j]);
            }
            same += std::min(attacks[k], later);
            all += attacks[k];
        }
        return same / all;
    }

    // Energy per pitch class (0 = C) of the notes C3 to C7, from spans spread over the track.
    static std::vector<double> Chroma(const std::vector<float>& mono, int rate) {
        std::vector<double> chroma(12, 0.0);
        const size_t span = 8192;
        for (int part = 0; part < 16; ++part) {
            const size_t at = (mono.size() - span) * static_cast<size_t>(part) / 16;
            for (int note = 48; note <= 96; ++note) {
                const double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
                const double w = 2.0 * std::cos(2.0 * 3.14159265358979 * hz / rate);
                double s1 = 0.0;
                double s2 = 0.0;
                for (size_t i = 0; i < span; ++i) {
                    const double s0 = mono[at + i] + w * s1 - s2;
                    s2 = s1;
                    s1 = s0;
                }
                chroma[static_cast<size_t>(note % 12)] += s1 * s1 + s2 * s2 - w * s1 * s2;
            }
        }
        return chroma;
    }

    static std::vector<MusicStyle> styles_;
    static std::vector<std::shared_ptr<const AudioClip>> clips_;
    static std::vector<Heard> heard_;
};

std::vector<MusicStyle> MusicTest::styles_;
std::vector<std::shared_ptr<const AudioClip>> MusicTest::clips_;
std::vector<MusicTest::Heard> MusicTest::heard_;

// One test for what every track must be, since each check needs all five played.
TEST_F(MusicTest, FiveTracksOfAMinuteOrMoreAtLevelThatLoopWithoutAJump) {
    ASSERT_EQ(clips_.size(), 5u);
    for (size_t t = 0; t < clips_.size(); ++t) {
        SCOPED_TRACE(styles_[t].name);
        const AudioClip& clip = *clips_[t];
        const Heard& heard = heard_[t];
        ASSERT_TRUE(clip.IsStreamed());
        ASSERT_EQ(clip.Channels(), 2);
        EXPECT_TRUE(clip.Samples().empty()) << "a streamed track keeps no samples";
        EXPECT_GE(clip.Length(), 60.0);
        // The loop ends on a bar line.
        const double bars = clip.Length() * styles_[t].bpm / 240.0;
        EXPECT_NEAR(bars, std::round(bars), 1e-3);

        // The level over a loop as heard once it loops: its end rings over its start.
        double sum = 0.0;
        float peak = 0.0f;
        for (size_t i = kIntoNextLoop; i < kIntoNextLoop + heard.loop; ++i) {
            for (int ch = 0; ch < 2; ++ch) {
                sum += static_cast<double>(heard.At(i, ch)) * heard.At(i, ch);
                peak = std::max(peak, std::fabs(heard.At(i, ch)));
            }
        }
        EXPECT_NEAR(std::sqrt(sum / static_cast<double>(2 * heard.loop)), MusicComposer::kTargetRms,
                    0.01);
        EXPECT_LT(peak, 0.96f);

        for (int ch = 0; ch < 2; ++ch) {
            // The step over the loop point must be one the music takes anyway.
            std::vector<float> steps;
            for (size_t i = 1; i < heard.loop; i += 7) {
                steps.push_back(std::fabs(heard.At(i, ch) - heard.At(i - 1, ch)));
            }
            std::nth_element(steps.begin(),
                             steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                             steps.end());
            const float usual = steps[steps.size() * 99 / 100];
            const float seam = std::fabs(heard.At(heard.loop, ch) - heard.At(heard.loop - 1, ch));
            EXPECT_LE(seam, usual) << "channel " << ch;
            // Once what rang over from the first pass has died away, the second is the first again.
            float apart = 0.0f;
            for (size_t i = 6 * kRate; i < kIntoNextLoop; ++i) {
                apart = std::max(apart, std::fabs(heard.At(heard.loop + i, ch) - heard.At(i, ch)));
            }
            EXPECT_LT(apart, 0.01f) << "channel " << ch;
        }
    }
}

// The music is the same however the player reads it: chunks of any size, block edges or not.
TEST(MusicStreamTest, ChunkSizesDoNotChangeTheSound) {
    constexpr std::size_t kRate = MusicComposer::kSampleRate;
    const MusicStyle style = MusicTracks::CandyBounce();
    std::promise<float> gain;
    gain.set_value(MusicComposer::Gain(style));
    const std::shared_future<float> level = gain.get_future().share();
    const std::size_t frames = 3 * kRate + 17;
    std::vector<std::vector<std::int16_t>> reads;
    for (std::size_t chunk : {frames, std::size_t{4096}, std::size_t{777}, std::size_t{1}}) {
        MusicStream stream(style, level);
        std::vector<std::int16_t> pcm(2 * frames);
        for (std::size_t at = 0; at < frames; at += chunk) {
            stream.Read(pcm.data() + 2 * at, std::min(chunk, frames - at));
        }
        reads.push_back(std::move(pcm));
    }
    for (std::size_t i = 1; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i], reads[0]) << "read " << i;
    }
    // And a stream opened from the bank plays what the bank measured for it.
    const std::unique_ptr<AudioStream> bank = SoundBank::Shared().Music()[2]->OpenStream();
    std::vector<std::int16_t> fromBank(2 * frames);
    bank->Read(fromBank.data(), frames);
    EXPECT_EQ(fromBank, reads[0]);
}

TEST_F(MusicTest, EachTrackPlaysInItsOwnTempoAndKey) {
    std::vector<std::vector<double>> chromas;
    for (size_t t = 0; t < clips_.size(); ++t) {
        SCOPED_TRACE(styles_[t].name);
        const std::vector<float> mono = Mono(heard_[t]);
        const std::vector<double> attacks = Attacks(mono, MusicComposer::kSampleRate);
        const double own = BarRepeat(attacks, styles_[t].bpm);
        EXPECT_GT(own, 0.5);
        for (size_t other = 0; other < clips_.size(); ++other) {
            if (other != t) {
                // A bar of 100 BPM is three half bars of 150, so that pair comes closest.
                EXPECT_GT(own, BarRepeat(attacks, styles_[other].bpm) + 0.1)
                    << "it also repeats after a bar of " << styles_[other].name;
            }
        }
        chromas.push_back(Chroma(mono, MusicComposer::kSampleRate));
    }
    // The share of a track's pitch energy in a key's seven notes.
    auto inKey = [&](const std::vector<double>& chroma, const MusicStyle& key) {
        double total = 0.0;
        double in = 0.0;
        for (int pc = 0; pc < 12; ++pc) {
            total += chroma[static_cast<size_t>(pc)];
        }
        for (int degree : key.scale) {
            in += chroma[static_cast<size_t>((key.tonic + degree) % 12)];
        }
        return in / total;
    };
    for (size_t t = 0; t < clips_.size(); ++t) {
        SCOPED_TRACE(styles_[t].name);
        const double own = inKey(chromas[t], styles_[t]);
        EXPECT_GT(own, 0.8);
        for (size_t other = 0; other < clips_.size(); ++other) {
            if (other != t) {
                // E dorian and D major share their seven notes: a tie is no fault.
                EXPECT_GE(own, inKey(chromas[t], styles_[other]) - 1e-9)
                    << "key of " << styles_[other].name;
            }
        }
    }
}

}  // namespace
}  // namespace arena
