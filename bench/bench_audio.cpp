// Costs of the game's sound: making the effects and the music, what start-up
// pays on the main thread before the menu, and the per-play and per-frame
// costs of the audio system once warm (with a count of heap allocations).

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/audio/MusicComposer.h"
#include "content/audio/MusicStream.h"
#include "content/audio/MusicTracks.h"
#include "content/audio/SoundBank.h"
#include "content/audio/SoundEffects.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/StreamFeed.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "tests/support/AllocationCounter.h"

namespace arena {
namespace {

void BM_SynthesiseAllEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < SoundEffects::kCount; ++i) {
            benchmark::DoNotOptimize(SoundEffects::Synthesise(static_cast<SoundEffects::Id>(i)));
        }
    }
}
BENCHMARK(BM_SynthesiseAllEffects)->Unit(benchmark::kMillisecond);

// Making a track as it plays: one loop in the chunks the sound worker makes.
void BM_StreamTrack(benchmark::State& state) {
    const MusicStyle style = MusicTracks::All()[static_cast<size_t>(state.range(0))];
    const std::size_t frames = MusicComposer::LoopFrames(style);
    std::promise<float> gain;
    gain.set_value(1.0f);
    const std::shared_future<float> level = gain.get_future().share();
    std::vector<std::int16_t> chunk(2 * StreamFeed::kChunkFrames);
    for (auto _ : state) {
        MusicStream stream(style, level);
        for (std::size_t at = 0; at < frames; at += StreamFeed::kChunkFrames) {
            stream.Read(chunk.data(), StreamFeed::kChunkFrames);
        }
        benchmark::DoNotOptimize(chunk.data());
    }
    const double seconds = static_cast<double>(frames) / MusicComposer::kSampleRate;
    state.SetLabel(style.name);
    state.counters["seconds_of_music"] = seconds;
    state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StreamTrack)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);

// Measuring every track's level, what the bank's worker does after the effects.
void BM_MeasureAllTracks(benchmark::State& state) {
    const std::vector<MusicStyle> styles = MusicTracks::All();
    for (auto _ : state) {
        for (const MusicStyle& style : styles) {
            benchmark::DoNotOptimize(MusicComposer::Gain(style));
        }
    }
}
BENCHMARK(BM_MeasureAllTracks)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the main thread pays before the menu: the bank's clips and its worker's start.
void BM_SoundBankStartOnMainThread(benchmark::State& state) {
    for (auto _ : state) {
        auto* bank = new SoundBank();
        bank->MakeInBackground();
        state.PauseTiming();
        delete bank;  // stops the worker after the sound it is on
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoundBankStartOnMainThread)->Unit(benchmark::kMicrosecond)->Iterations(20);

// From the bank's start until every sound is made, on the worker thread.
void BM_SoundBankUntilEverythingIsMade(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank;
        bank.MakeInBackground();
        while (!bank.Ready()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}
BENCHMARK(BM_SoundBankUntilEverythingIsMade)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening the default output, on the main thread before the menu (here: finding there is none).
void BM_AudioSystemOpenDefault(benchmark::State& state) {
    for (auto _ : state) {
        Runtime rt;
        benchmark::DoNotOptimize(rt.AddSystem(std::make_unique<AudioSystem>()));
    }
}
BENCHMARK(BM_AudioSystemOpenDefault)->Unit(benchmark::kMillisecond)->Iterations(5);

std::shared_ptr<const AudioClip> Blip() {
    std::vector<float> samples(2205, 0.0f);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (i % 50 < 25) ? 0.3f : -0.3f;
    }
    return AudioClip::Create("blip", samples, 1, 44100);
}

// A scene as the arena has it: a listener, a pool of positional sources and many idle ones.
struct AudioScene {
    explicit AudioScene(AudioBackend backend, int idleSources) {
        AudioSystem::Settings settings;
        settings.backend = backend;
        audio = rt.AddSystem(std::make_unique<AudioSystem>(settings));
        GameObject::Create("camera")->AddComponent<AudioListener>();
        for (int i = 0; i < 8; ++i) {
            GameObject* o = GameObject::Create("pool");
            o->SetPosition(glm::vec3(static_cast<float>(i), 0.0f, -5.0f));
            auto* s = o->AddComponent<AudioSource>();
            s->SetSpatialBlend(1.0f);
            pool.push_back(s);
        }
        for (int i = 0; i < idleSources; ++i) {
            GameObject::Create("idle")->AddComponent<AudioSource>();
        }
    }
    Runtime rt;
    AudioSystem* audio = nullptr;
    std::vector<AudioSource*> pool;
    std::shared_ptr<const AudioClip> clip = Blip();
};

// A one-shot on the pool, round-robin, as the arena plays gems and tiles; the loopback
// device is rendered between plays so voices end and are reused.
void BM_PlayOneShotWarm(benchmark::State& state) {
    AudioScene scene(AudioBackend::Loopback, 200);
    for (int i = 0; i < 200; ++i) {  // warm: every voice made, the clip on the device
        scene.pool[static_cast<size_t>(i) % scene.pool.size()]->PlayOneShot(scene.clip);
    }
    scene.audio->RenderSamples(4410);
    long plays = 0;
    long allocations = 0;
    const test::AllocationCounter counter;
    for (auto _ : state) {
        const long before = counter.Count();
        scene.pool[static_cast<size_t>(plays++) % scene.pool.size()]->PlayOneShot(scene.clip);
        allocations += counter.Count() - before;
        if (plays % 16 == 0) {
            state.PauseTiming();
            scene.audio->RenderSamples(2205);
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_play"] =
        static_cast<double>(allocations) / static_cast<double>(std::max(1L, plays));
}
BENCHMARK(BM_PlayOneShotWarm)->Unit(benchmark::kMicrosecond);

// The end-of-frame work with 208 sources of which n sound.
void BM_FrameEnd(benchmark::State& state) {
    AudioScene scene(AudioBackend::Loopback, 200);
    std::vector<float> samples(441000, 0.1f);
    auto longClip = AudioClip::Create("long", samples, 1, 44100);
    for (int i = 0; i < state.range(0); ++i) {
        scene.pool[static_cast<size_t>(i) % scene.pool.size()]->PlayOneShot(longClip);
    }
    const test::AllocationCounter counter;
    for (auto _ : state) {
        scene.audio->OnFrameEnd();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(counter.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameEnd)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// Mixing one second of sound with 16 looping voices on the loopback device (what a capture adds).
void BM_RenderOneSecond(benchmark::State& state) {
    AudioScene scene(AudioBackend::Loopback, 8);
    std::vector<float> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.2f * std::sin(0.05f * static_cast<float>(i));
    }
    auto tone = AudioClip::Create("tone", samples, 1, 44100);
    for (int i = 0; i < 16; ++i) {
        GameObject* o = GameObject::Create("looping");
        o->SetPosition(glm::vec3(static_cast<float>(i) - 8.0f, 0.0f, -3.0f));
        auto* s = o->AddComponent<AudioSource>();
        s->SetSpatialBlend(i % 2 == 0 ? 1.0f : 0.0f);
        s->SetPitch(0.8f + 0.03f * static_cast<float>(i));  // resampled, as most voices are
        s->SetClip(tone);
        s->SetLoop(true);
        s->Play();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.audio->RenderSamples(44100));
    }
}
BENCHMARK(BM_RenderOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace arena

int main(int argc, char** argv) {
    arena::Log::SetQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
