#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioStream.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/StreamFeed.h"
#include "platform/audio/StreamWorker.h"
#include "platform/core/Threads.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "support/Loopback.h"

namespace arena {
namespace {

constexpr int kRate = 44100;

// Left: a ramp that counts frames (wrapping every 20000), right: the same ramp upside down, so
// every frame of the stream can be recognised where it comes out.
float Ramp(std::size_t frame) {
    return (static_cast<float>(frame % 20000) - 10000.0f) / 12000.0f;
}

class RampStream : public AudioStream {
public:
    void Read(std::int16_t* out, std::size_t frames) override {
        for (std::size_t i = 0; i < frames; ++i, ++frame_) {
            const auto s = static_cast<std::int16_t>(std::lround(Ramp(frame_) * 32767.0f));
            out[2 * i] = s;
            out[2 * i + 1] = static_cast<std::int16_t>(-s);
        }
    }

private:
    std::size_t frame_ = 0;
};

std::shared_ptr<const AudioClip> RampClip(std::size_t loopFrames) {
    return AudioClip::CreateStreamed("ramp", loopFrames, 2, kRate,
                                     [] { return std::make_unique<RampStream>(); });
}

class AudioStreamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ARENA_SKIP_WITHOUT_LOOPBACK();
        AudioSystem::Settings settings;
        settings.backend = AudioBackend::Loopback;
        settings.sampleRate = kRate;
        audio = rt.AddSystem(std::make_unique<AudioSystem>(settings));
        ASSERT_EQ(audio->Backend(), AudioBackend::Loopback);
        GameObject::Create("camera")->AddComponent<AudioListener>();
        source = GameObject::Create("music")->AddComponent<AudioSource>();
    }

    // Renders frames in the given piece sizes, appending what comes out.
    void Hear(std::vector<float>& out, std::size_t frames, int piece) {
        while (frames > 0) {
            const int n = static_cast<int>(std::min<std::size_t>(frames, static_cast<std::size_t>(piece)));
            const std::vector<float> part = audio->RenderSamples(n);
            out.insert(out.end(), part.begin(), part.end());
            frames -= static_cast<std::size_t>(n);
        }
    }

    Runtime rt;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

// Every frame of the stream comes out once and in order, across its chunks and its loop
// point, however the mix is asked for.
TEST_F(AudioStreamingTest, ALoopingStreamPlaysEveryFrameInOrder) {
    const std::size_t loop = 3 * StreamFeed::kChunkFrames + 123;
    source->SetClip(RampClip(loop));
    source->SetLoop(true);
    source->Play();
    std::vector<float> heard;
    for (int piece : {1000, 4096, 333, 10000}) {
        Hear(heard, 2 * loop / 4, piece);
    }
    ASSERT_EQ(heard.size() / 2, 4 * (2 * loop / 4));
    std::size_t wrong = 0;
    for (std::size_t f = 0; f < heard.size() / 2; ++f) {
        wrong += std::fabs(heard[2 * f] - Ramp(f)) > 1e-3f || std::fabs(heard[2 * f + 1] + Ramp(f)) > 1e-3f;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(source->IsPlaying());
    // Two loops in less a bit: the time wraps at the loop's length.
    EXPECT_NEAR(source->PlaybackTime(), static_cast<double>(heard.size() / 2 - loop) / kRate, 0.01);
}

TEST_F(AudioStreamingTest, AStreamThatDoesNotLoopEndsWithItsClip) {
    const std::size_t length = StreamFeed::kChunkFrames + 500;
    source->SetClip(RampClip(length));
    source->Play();
    std::vector<float> heard;
    Hear(heard, length + 6000, 2048);
    rt.Frame(1.0f / 60.0f);
    EXPECT_NEAR(heard[2 * (length - 1)], Ramp(length - 1), 1e-3f);
    for (std::size_t f = length; f < heard.size() / 2; ++f) {
        ASSERT_EQ(heard[2 * f], 0.0f) << "frame " << f << " is past the end";
    }
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->ActiveVoices(), 0);
}

// Play again (a new track, or the same one) starts the stream from its beginning.
TEST_F(AudioStreamingTest, PlayStartsTheStreamAfresh) {
    source->SetClip(RampClip(100000));
    source->SetLoop(true);
    source->Play();
    std::vector<float> heard;
    Hear(heard, 5000, 5000);
    source->Play();
    heard.clear();
    Hear(heard, 100, 100);
    EXPECT_NEAR(heard[0], Ramp(0), 1e-3f);
    EXPECT_NEAR(heard[2 * 99], Ramp(99), 1e-3f);
}

// A stream made elsewhere (the browser's sound worker) that has not the next frames yet makes
// no chunk: its player waits for them instead of queuing silence, and takes them in order once
// they are there.
TEST(StreamFeedWaiting, AStreamWithoutItsFramesMakesNothingUntilTheyCome) {
    class Arriving : public AudioStream {
    public:
        explicit Arriving(const std::size_t& arrived) : arrived_(arrived) {}
        bool Ready(std::size_t frames) const override { return arrived_ >= read_ + frames; }
        void Read(std::int16_t* out, std::size_t frames) override {
            ramp_.Read(out, frames);
            read_ += frames;
        }

    private:
        const std::size_t& arrived_;
        std::size_t read_ = 0;
        RampStream ramp_;
    };
    std::size_t arrived = StreamFeed::kChunkFrames - 1;
    StreamFeed feed(std::make_unique<Arriving>(arrived), 2, 100000);
    EXPECT_FALSE(feed.Make());
    EXPECT_EQ(feed.Take(), nullptr);
    arrived = 2 * StreamFeed::kChunkFrames;
    EXPECT_TRUE(feed.Make());
    EXPECT_TRUE(feed.Make());
    EXPECT_FALSE(feed.Make());
    const StreamFeed::Chunk* first = feed.Take();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pcm[0], static_cast<std::int16_t>(std::lround(Ramp(0) * 32767.0f)));
    const StreamFeed::Chunk* second = feed.Take();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pcm[0], static_cast<std::int16_t>(std::lround(Ramp(StreamFeed::kChunkFrames) * 32767.0f)));
}

// A held worker makes nothing however long it waits (the game holds it while it starts), and
// once let go it fills the ring.
TEST(StreamWorkerHold, MakesNothingWhileHeldAndCatchesUpWhenLetGo) {
    if (!Threads::kAvailable) {
        GTEST_SKIP() << "no sound worker in a build without threads";
    }
    auto feed = std::make_shared<StreamFeed>(std::make_unique<RampStream>(), 2, 100000);
    StreamWorker worker;
    worker.Hold(true);
    worker.Add(feed);
    worker.Wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));  // past the worker's own wake-up
    EXPECT_EQ(feed->Take(), nullptr);
    worker.Hold(false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const StreamFeed::Chunk* first = nullptr;
    while (first == nullptr && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        first = feed->Take();
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frames, StreamFeed::kChunkFrames);
    worker.Remove(feed.get());
}

}  // namespace
}  // namespace arena
