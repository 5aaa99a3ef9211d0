// The main menu at phone resolution (1080 x 1920) on the offscreen GL context (llvmpipe
// here), as a returning player sees it: the privacy question answered, the menu shown with the
// skin on its stand. Reports per frame the median time (game tick, drawing and the GPU's work)
// and the draw calls, scene, particle and UI apart. Target: at most 20 draw calls. The menu must
// be the only screen shown (else the benchmark fails); its picture is written beside the figures,
// to ARENA_BENCH_PNG or else bench_menu_frame.png in the working folder.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/BenchMatch.h"
#include "bench/support/FrameBench.h"
#include "apps/arena/ScreenshotTour.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderSystem.h"

namespace arena {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kFrames = 30;
constexpr float kDt = 1.0f / 60.0f;

using bench::Clock;

void BM_MenuFrame(benchmark::State& state) {
    bench::BenchMatch match(kWidth, kHeight, -1.0);
    if (!match.ready) {
        bench::Fail(state, "no GL context or the menu did not open");
        return;
    }
    Runtime& runtime = match.tour->GetRuntime();
    RenderSystem& render = match.tour->Renderer();
    render.CountGlCalls();
    std::vector<double> frame;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const Clock::time_point start = Clock::now();
            runtime.Frame(kDt);
            render.RenderOffscreen(kWidth, kHeight);
            render.WaitForGpu();
            frame.push_back(bench::Ms(start, Clock::now()));
        }
    }
    if (const std::string fault = match.tour->MenuFrameFault(); !fault.empty()) {
        bench::Fail(state, "not the menu frame: " + fault);
        return;
    }
    const RenderStats& stats = render.LastFrame();
    state.counters["median_ms"] = bench::Median(frame);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["gl_calls"] = static_cast<double>(stats.glCalls);
    state.counters["scene_batches"] = stats.batches;
    state.counters["particle_calls"] = stats.particleDrawCalls;
    state.counters["ui_draw_calls"] = stats.overlayDrawCalls;
    bench::WritePicture(state, render, kWidth, kHeight, "bench_menu_frame.png");
}

BENCHMARK(BM_MenuFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace arena

int main(int argc, char** argv) {
    return arena::bench::BenchMain(argc, argv);
}
