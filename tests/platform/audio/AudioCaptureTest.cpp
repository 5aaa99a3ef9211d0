/*
 * Runs game frames with a looping source and an audio capture going, then reads the finished WAV
 * back from its raw bytes and checks its header, its length and its loudness. The file is read
 * after the Runtime is gone, because destroying it completes the capture. Other tests cover a
 * capture path that cannot be opened, and the writer on its own, with no audio system behind it.
 * The reader shares no code with the writer, so a mistake in the written layout cannot cancel
 * itself out.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "support/Loopback.h"
#include "support/TempDir.h"

namespace arena {
namespace {

// What a reader of the file sees, parsed from the bytes with no help from the writer.
struct Wav {
    // Stays false unless a data chunk is reached after a fmt chunk that gave a non-zero format.
    bool valid = false;
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    // Interleaved as in the file, so a stereo capture holds two entries per frame.
    std::vector<std::int16_t> samples;
};

// Little-endian whatever the host's byte order. The top byte is widened before its shift, since an
// int shifted by 24 could run into the sign bit. The caller guarantees four bytes from at.
std::uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A file that cannot be opened reads as no bytes and fails the length check below, so it comes
// back as an invalid Wav rather than an error.
Wav ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    Wav w;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0 || U32(b, 4) != b.size() - 8) {
        return w;
    }
    for (size_t at = 12; at + 8 <= b.size();) {
        // A chunk is a four-byte name, a four-byte size and then its content, so its fields start
        // at at + 8 and the next chunk at at + 8 + size.
        const std::uint32_t size = U32(b, at + 4);
        if (at + 8 + size > b.size()) {
            return w;
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            w.format = b[at + 8] | (b[at + 9] << 8);
            w.channels = b[at + 10] | (b[at + 11] << 8);
            w.rate = static_cast<int>(U32(b, at + 12));
            w.bits = b[at + 22] | (b[at + 23] << 8);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            w.samples.resize(size / 2);
            std::memcpy(w.samples.data(), b.data() + at + 8, size);
            w.valid = w.format != 0;
        }
        at += 8 + size;
    }
    return w;
}

// Root mean square of the entries in [from, to), scaled so that full level is 1. The range must
// not be empty, as its length is the divisor.
double Rms(const std::vector<std::int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from)) / 32767.0;
}

// A 440 Hz mono sine of amplitude 0.5, whose RMS is about 0.35, well above the 0.1 the capture has
// to reach.
std::shared_ptr<const AudioClip> Tone(float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / 44100.0f);
    }
    return AudioClip::Create("tone", samples, 1, 44100);
}

TEST(AudioCaptureTest, GameTimeBecomesThatManySamplesOfAValidWav) {
    ARENA_SKIP_WITHOUT_LOOPBACK();
    struct Case {
        float frameDelta;
        int frames;
    };
    // At 44100 Hz the first and last cases give whole sample counts per frame, 735 and 1470. A
    // delta of 0.0173 gives 762.93, so the fraction has to carry over: cutting it off each frame
    // would lose about 93 samples over 100 frames.
    const Case cases[] = {{1.0f / 60.0f, 120}, {0.0173f, 100}, {1.0f / 30.0f, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameDelta);
        test::TempDir dir;
        const std::string path = dir.File("out.wav");
        {
            Runtime rt;
            AudioSystem::Settings settings;
            settings.backend = AudioBackend::Silent;  // the capture brings its own device
            AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(settings));
            GameObject::Create("camera")->AddComponent<AudioListener>();
            auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
            // Shorter than the shortest case, which runs 1.5 s, so sound at the end of the file
            // proves that the loop went on.
            music->SetClip(Tone(0.5f));
            music->SetLoop(true);
            music->Play();  // already playing when the capture starts: it must carry on into the
                            // file
            ASSERT_TRUE(audio->StartCapture(path));
            EXPECT_EQ(audio->Backend(), AudioBackend::Loopback);
            for (int i = 0; i < c.frames; ++i) {
                rt.Frame(c.frameDelta);
            }
            EXPECT_TRUE(music->IsPlaying());
        }  // the runtime's end completes the file
        const Wav w = ReadWav(path);
        ASSERT_TRUE(w.valid);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 2);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        // In stereo frames: 120 frames of 1/60 s are 2 s, or 88200.
        const double expected = static_cast<double>(c.frames) * c.frameDelta * 44100.0;
        EXPECT_NEAR(static_cast<double>(w.samples.size()) / 2.0, expected, 1.0);
        EXPECT_GT(Rms(w.samples, 0, w.samples.size()), 0.1);
        EXPECT_GT(Rms(w.samples, w.samples.size() - 2000, w.samples.size()),
                  0.1);  // still sounding at the end
    }
}

TEST(AudioCaptureTest, AnUnwritablePathLogsOnceAndTheGameRunsOn) {
    Runtime rt;
    AudioSystem::Settings settings;
    settings.backend = AudioBackend::Silent;
    AudioSystem* audio = rt.AddSystem(std::make_unique<AudioSystem>(settings));
    const int lines = Log::LineCount();
    EXPECT_FALSE(audio->StartCapture("/nonexistent-folder/out.wav"));
    EXPECT_EQ(Log::LineCount(), lines + 1);
    EXPECT_FALSE(audio->Capturing());
    rt.Frame(0.1f);
}

TEST(WavWriterTest, SamplesAreClampedAndRoundedToSixteenBits) {
    test::TempDir dir;
    const std::string path = dir.File("w.wav");
    WavWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, 22050, 1, error));
    // Half level is 16383.5 and rounds away from zero to 16384. Values beyond full level clamp to
    // 32767 on both sides, so -2 gives -32767 and not -32768.
    const float samples[] = {0.0f, 0.5f, -0.5f, 2.0f, -2.0f};
    writer.Write(samples, 5);
    // A second call must append to the first, which gives the trailing 0 and 16384 in the expected
    // list.
    writer.Write(samples, 2);
    ASSERT_TRUE(writer.Close());
    const Wav w = ReadWav(path);
    ASSERT_TRUE(w.valid);
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 0, 16384}));
}

}  // namespace
}  // namespace arena
