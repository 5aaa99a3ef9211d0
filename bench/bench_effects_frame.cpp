// What particle effects cost on a real match frame at phone resolution (1080 x 1920) on the
// offscreen GL context (llvmpipe here). The same match, 25 s in, drawn twice: once as it
// plays, once with every effect the match has running at the same time (each body's trail,
// magnet loop and size-up burst, and every fall, gem and magnet burst of the pools, the bursts
// started again every few frames so they never die out). Reports per frame the particles
// drawn, the median time (game tick, drawing and the GPU's work) and the draw calls.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchMatch.h"
#include "bench/support/FrameBench.h"
#include "apps/arena/ScreenshotTour.h"
#include "game/arena/PlayerMove.h"
#include "game/presentation/ParticleItem.h"
#include "game/presentation/ParticleManager.h"
#include "game/shell/PlayerData.h"
#include "game/shell/PlayersManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/SettingsStore.h"

namespace arena {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kFrames = 40;
constexpr int kBurstEvery = 10;  // frames between restarts of the one-shot bursts
constexpr float kDt = 1.0f / 60.0f;

using bench::Clock;
using bench::Median;
using bench::Ms;

// The game, configured in a scratch folder and played into the middle of a match, once.
bench::BenchMatch& TheMatch() {
    static bench::BenchMatch match(kWidth, kHeight);
    return match;
}

int SkinOf(size_t playerId) {
    const std::vector<PlayerData*>& datas = PlayersManager::playerDatas();
    return playerId < datas.size() && datas[playerId] != nullptr ? datas[playerId]->skin : 0;
}

// The trails and magnet loops keep running once started; only the one-shot bursts need this
// again and again. Every pool slot gets a burst, spread over the bodies.
void StartBursts(const std::vector<PlayerMove*>& bodies) {
    for (size_t id = 0; id < bodies.size(); ++id) {
        if (bodies[id] == nullptr) {
            continue;
        }
        for (ParticleItem* item : bodies[id]->Owner()->GetComponentsInChildren<ParticleItem>(true)) {
            item->PlaySizeUp(SkinOf(id));
        }
    }
    ParticleManager* pools = ParticleManager::Instance();
    if (pools == nullptr || bodies.empty()) {
        return;
    }
    auto at = [&bodies](int slot) {
        PlayerMove* body = bodies[static_cast<size_t>(slot) % bodies.size()];
        return body != nullptr ? body->ThisTransform()->Position() : glm::vec3(0.0f);
    };
    for (int slot = 0; slot < ParticleManager::maxBoomCount; ++slot) {
        pools->PlayBoom(at(slot), SkinOf(static_cast<size_t>(slot) % bodies.size()));
    }
    for (int slot = 0; slot < ParticleManager::maxLootCount; ++slot) {
        pools->PlayLoot(at(slot));
    }
    for (int slot = 0; slot < ParticleManager::maxMagnetCount; ++slot) {
        pools->PlayMagnet(at(slot));
    }
}

void StartLoops(const std::vector<PlayerMove*>& bodies) {
    for (PlayerMove* body : bodies) {
        if (body == nullptr) {
            continue;
        }
        body->Magnet();
        if (GameObject* model = body->PlayerModel()) {
            if (ParticleSystem* trail = model->GetComponentInChildren<ParticleSystem>(true)) {
                trail->Play(true);
            }
        }
    }
}

void RunFrames(benchmark::State& state, bool allEffects) {
    bench::BenchMatch& match = TheMatch();
    if (!match.ready) {
        std::printf("No GL context could be made (or the match did not start): nothing measured.\n");
        state.SkipWithError("no GL context or the match did not start");
        return;
    }
    Runtime& runtime = match.tour->GetRuntime();
    RenderSystem& render = match.tour->Renderer();
    PlayersManager* roster = PlayersManager::Instance();
    const std::vector<PlayerMove*> bodies = roster != nullptr ? roster->playerMoves : std::vector<PlayerMove*>{};
    if (allEffects) {
        StartLoops(bodies);
    }
    std::vector<double> frame;
    std::vector<int> particles;
    std::vector<int> drawCalls;
    std::vector<int> particleCalls;
    std::vector<int> batches;
    std::vector<int> uiCalls;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            if (allEffects && i % kBurstEvery == 0) {
                StartBursts(bodies);
            }
            const Clock::time_point start = Clock::now();
            runtime.Frame(kDt);
            render.RenderOffscreen(kWidth, kHeight);
            render.WaitForGpu();
            frame.push_back(Ms(start, Clock::now()));
            particles.push_back(render.LastFrame().particles);
            drawCalls.push_back(render.LastFrame().drawCalls);
            particleCalls.push_back(render.LastFrame().particleDrawCalls);
            batches.push_back(render.LastFrame().batches);
            uiCalls.push_back(render.LastFrame().overlayDrawCalls);
        }
    }
    state.counters["median_ms"] = Median(frame);
    state.counters["particles"] = Median(particles);
    state.counters["particles_max"] = *std::max_element(particles.begin(), particles.end());
    state.counters["draw_calls"] = Median(drawCalls);
    state.counters["draw_calls_max"] = *std::max_element(drawCalls.begin(), drawCalls.end());
    state.counters["particle_calls"] = Median(particleCalls);
    state.counters["scene_batches"] = Median(batches);
    state.counters["ui_calls"] = Median(uiCalls);
}

void BM_MatchFrame(benchmark::State& state) {
    RunFrames(state, false);
}

void BM_MatchFrameAllEffects(benchmark::State& state) {
    RunFrames(state, true);
}

// Plain frame first: the effects, once started, keep the bodies' loops running.
BENCHMARK(BM_MatchFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchFrameAllEffects)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace arena

BENCHMARK_MAIN();
