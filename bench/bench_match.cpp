// Whole matches on the real scenes, headless, as the arena program plays them
// with --autoplay: the autopilot swipes for the human, six bots play, and the
// session walks the screens from the main menu through loading, countdown,
// 120 clock ticks and the results back to the main menu. One iteration is one
// match in the same runtime (the game never reloads its scene).
//
// Counters:
//   cpu_per_sim_s   main-thread CPU seconds per simulated second, menu to menu
//   x_realtime      its inverse: how many times faster than real time (target 500)
//   play_x_realtime the same for the played part alone, "Go!" to the end of the clock
//   allocs/frame    heap allocations (operator new) per frame from one second after
//                   "Go!" to the clock's last second (target 0)
//   alloc_frames    frames in that window that allocated at all
//
// ARENA_BENCH_TRACE=N prints the call stacks of the first N allocations in that
// window to stderr, to find where they come from.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "apps/arena/ArenaLauncher.h"
#include "apps/arena/AutoplaySession.h"
#include "content/SceneCatalog.h"
#include "content/audio/SoundBank.h"
#include "game/menus/MainMenu.h"
#include "game/shell/IngameInfo.h"
#include "platform/app/StandardSystems.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedTouches.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/SocialSdk.h"
#include "platform/storage/DataDirectory.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace {

using namespace arena;

constexpr float kFrame = 1.0f / 60.0f;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The game as the arena program sets it up for --headless --autoplay, in a
// fresh data folder, idle in the main menu after the first launch.
class MatchRig {
public:
    MatchRig() {
        DataDirectory::Set(folder_.Path());
        Log::SetFile(DataDirectory::File("arena.log"));
        ArenaOptions options;
        options.headless = true;
        options.autoplay = true;
        options.matches = 1000000;
        options.seed = 1;
        options.seedGiven = true;
        options.lang = "en";
        runtime_ = std::make_unique<Runtime>();
        ArenaLauncher::ConfigureRun(*runtime_, options);
        StandardSystems::Settings settings;  // silent audio, as --headless plays
        settings.scriptedTouches = true;
        ScriptedTouches* touches = StandardSystems::AddTo(*runtime_, settings).touches;
        // The sounds the run can play, made before the clock runs, as --headless starts them.
        const SoundBank::Sounds sounds = ArenaLauncher::MakeSounds(*runtime_);
        while (!SoundBank::Shared().Ready(sounds)) {
            usleep(1000);
        }
        SceneCatalog::RegisterAll(*runtime_);
        session_ = std::make_unique<AutoplaySession>(options, touches, nullptr);
        runtime_->LoadScene("start");
        // The launch builds both scenes; the timed matches start from the main menu.
        while (MainMenu::Instance() == nullptr || MainMenu::Instance()->ShowCount() == 0) {
            runtime_->Frame(kFrame);
            session_->AfterFrame();
        }
    }
    ~MatchRig() {
        session_.reset();
        runtime_.reset();
    }

    struct Figures {
        double cpu = 0.0;
        double sim = 0.0;
        double playCpu = 0.0;
        double playSim = 0.0;
        long playFrames = 0;
        long playAllocations = 0;
        long allocatingFrames = 0;
    };

    // Plays one match, menu to menu. The CPU clock is read only where play starts and ends,
    // so the measuring costs next to nothing.
    Figures PlayMatch(int traceAllocations) {
        Figures f;
        const int played = session_->MatchesPlayed();
        const double cpu0 = ThreadCpuSeconds();
        const double sim0 = Time::Now();
        double goAt = -1.0;
        double playCpu0 = 0.0;
        bool wasPlaying = false;
        while (session_->MatchesPlayed() == played) {
            const IngameInfo* clock = IngameInfo::Instance();
            const bool playing = clock != nullptr && clock->Enabled();
            if (playing && !wasPlaying) {
                goAt = Time::Now();
                playCpu0 = ThreadCpuSeconds();
            }
            // From one second after "Go!" to the last second of the clock, whose end opens the results.
            const bool counted = playing && Time::Now() - goAt >= 1.0 && clock->timeLeft > 1;
            if (counted && traceAllocations > 0) {
                test::AllocationCounter::TraceNext(traceAllocations);
                traceAllocations = 0;
            }
            std::optional<test::AllocationCounter> counter;
            if (counted) {
                counter.emplace();
            }
            runtime_->Frame(kFrame);
            const long allocations = counted ? counter->Count() : 0;
            counter.reset();
            const bool stillPlaying = IngameInfo::Instance()->Enabled();
            if (counted) {
                f.playFrames++;
                f.playAllocations += allocations;
                f.allocatingFrames += allocations > 0 ? 1 : 0;
            }
            if (playing) {
                f.playSim += static_cast<double>(kFrame);
                if (!stillPlaying) {
                    f.playCpu += ThreadCpuSeconds() - playCpu0;
                }
            }
            wasPlaying = playing && stillPlaying;
            session_->AfterFrame();
        }
        f.cpu = ThreadCpuSeconds() - cpu0;
        f.sim = Time::Now() - sim0;
        return f;
    }

private:
    test::TempDir folder_;  // the run's own data folder, removed at the end
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<AutoplaySession> session_;
};

void BM_WholeMatch(benchmark::State& state) {
    static MatchRig rig;
    const char* trace = std::getenv("ARENA_BENCH_TRACE");
    int traceAllocations = trace != nullptr ? std::atoi(trace) : 0;
    MatchRig::Figures total;
    for (auto _ : state) {
        const MatchRig::Figures f = rig.PlayMatch(traceAllocations);
        traceAllocations = 0;
        total.cpu += f.cpu;
        total.sim += f.sim;
        total.playCpu += f.playCpu;
        total.playSim += f.playSim;
        total.playFrames += f.playFrames;
        total.playAllocations += f.playAllocations;
        total.allocatingFrames += f.allocatingFrames;
    }
    state.counters["cpu_per_sim_s"] = total.cpu / total.sim;
    state.counters["x_realtime"] = total.sim / total.cpu;
    state.counters["play_x_realtime"] = total.playSim / total.playCpu;
    state.counters["allocs/frame"] =
        total.playFrames > 0 ? static_cast<double>(total.playAllocations) / static_cast<double>(total.playFrames) : 0.0;
    state.counters["alloc_frames"] = static_cast<double>(total.allocatingFrames);
    state.counters["sim_s/match"] = total.sim / static_cast<double>(state.iterations());
}

BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
