/*
 * Runs the game as a separate process that plays one match into a WAV file, then judges the sound
 * by its loudness. ReadWav takes the format and samples from the file and Loudness measures
 * stretches of them. The test uses long windows to find gaps in the music and short ones to see
 * the level move.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace arena {
namespace {

struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
};

uint32_t U32(const std::vector<char>& b, size_t at) {
    // Copied rather than cast, since a chunk field may sit at an unaligned offset.
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

bool ReadWav(const std::string& path, Wav& out) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = U32(b, at + 4);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            out.channels = static_cast<uint8_t>(b[at + 10]);
            out.rate = static_cast<int>(U32(b, at + 12));
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // A size beyond the end of the file is cut to the bytes present, then halved into
            // 16-bit samples.
            const size_t n = std::min<size_t>(size, b.size() - at - 8) / 2;
            out.samples.resize(n);
            std::memcpy(out.samples.data(), b.data() + at + 8, n * 2);
            // The data chunk ends the search, so the format chunk must come before it.
            return out.channels > 0 && out.rate > 0;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1u);
    }
    return false;
}

// RMS in dBFS of one stretch of interleaved samples.
double Loudness(const Wav& wav, double from, double seconds) {
    // Rounding to whole frames before multiplying keeps begin on the first channel: 12 s at 44100
    // Hz in stereo is frame 529200, sample 1058400.
    const size_t begin = static_cast<size_t>(from * wav.rate) * wav.channels;
    const size_t end = std::min(wav.samples.size(), begin + static_cast<size_t>(seconds * wav.rate) * wav.channels);
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) {
        const double s = wav.samples[i] / 32768.0;
        sum += s * s;
    }
    // The 1e-12 turns silence into -120 dB instead of the logarithm of zero, and the max avoids
    // dividing by zero for an empty stretch.
    return 10.0 * std::log10(sum / static_cast<double>(std::max<size_t>(1, end - begin)) + 1e-12);
}

// A whole match rendered into a WAV file in game time: music from "Go!" to
// the end, effects on top, nothing clipped to silence in between.
TEST(AudioOut, AWholeMatchIsWrittenWithMusicAndEffectsThroughout) {
    ARENA_SKIP_WITHOUT_PROCESSES();
    test::TempDir dir;
    const std::string wavPath = dir.File("match.wav");
    const auto run = test::RunArena({"--headless", "--autoplay", "--matches", "1", "--seed", "5", "--data-dir",
                                     dir.Path(), "--audio-out", wavPath},
                                    dir.File("out"), dir.File("err"));
    ASSERT_EQ(run.exitCode, 0);
    Wav wav;
    ASSERT_TRUE(ReadWav(wavPath, wav));
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.rate, 44100);
    const double seconds = static_cast<double>(wav.samples.size()) / wav.channels / wav.rate;
    ASSERT_GT(seconds, 125.0) << "loading, countdown and the 120 s clock";
    // Every 5 s of the match carries sound: music never drops out.
    double loudest = -200.0;
    double quietest = 0.0;
    // The windows start at 12 s and the last at 112 s, so all of them lie within the length
    // asserted above.
    for (double t = 12.0; t + 5.0 < 120.0; t += 5.0) {
        const double db = Loudness(wav, t, 5.0);
        loudest = std::max(loudest, db);
        quietest = std::min(quietest, db);
        EXPECT_GT(db, -35.0) << "at " << t << " s";
    }
    EXPECT_LT(loudest, -3.0) << "the mix stays clear of full scale";
    // Effects come and go on top of the music: the loudness moves.
    double lo = 0.0;
    double hi = -200.0;
    for (double t = 20.0; t + 0.25 < 40.0; t += 0.25) {
        const double db = Loudness(wav, t, 0.25);
        lo = std::min(lo, db);
        hi = std::max(hi, db);
    }
    EXPECT_GT(hi - lo, 3.0);
}

}  // namespace
}  // namespace arena
