// One frame of a real match at phone resolution (1080 x 1920) on the offscreen
// GL context (llvmpipe here): the arena scene after 25 s of play with the
// autopilot steering and the human running on the floor, every body, name
// label, the crown, pickups, effects and the in-match screen. Reports per frame
// the median time (game tick, drawing and the GPU's work), the CPU time without
// the wait for the GPU, draw calls, every GL call and triangles; and, for comparison, the
// median time of drawing the same triangles in a single draw call (no UI, no
// particles, no bloom: nothing but that one draw). Targets: at most 20 draw
// calls, and a frame within twice the single draw.
// The frame must be the one named: another screen over the match, the human off the
// floor or too few tiles in view fail the benchmark. Its picture is written beside the
// figures, to ARENA_BENCH_PNG or else bench_match_frame.png in the working folder.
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
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleWorld.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/SettingsStore.h"

namespace arena {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kFrames = 40;
constexpr int kAttempts = 6;
constexpr double kIntoMatch = 10.0;
// Renderers drawn in a frame with the floor in view: a phone's view of the floor holds a hundred
// tiles (a frame looking past the floor draws a handful).
constexpr int kInView = 60;
constexpr float kDt = 1.0f / 60.0f;

using bench::Clock;
using bench::Median;
using bench::Ms;

// Whether a world sphere touches the view of viewProj (the six planes of its frustum).
bool InView(const glm::mat4& viewProj, const glm::vec3& centre, float radius) {
    const glm::vec4 row[4] = {
        {viewProj[0][0], viewProj[1][0], viewProj[2][0], viewProj[3][0]},
        {viewProj[0][1], viewProj[1][1], viewProj[2][1], viewProj[3][1]},
        {viewProj[0][2], viewProj[1][2], viewProj[2][2], viewProj[3][2]},
        {viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]},
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            const glm::vec4 plane = row[3] + side * row[axis];
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius * glm::length(glm::vec3(plane))) {
                return false;
            }
        }
    }
    return true;
}

// Why the frame just drawn is not a match frame with the floor in view; empty when it is one.
std::string FrameFault(bench::BenchMatch& match, const RenderStats& stats) {
    const int inView = stats.visibleRenderers - stats.culledRenderers;
    if (inView < kInView) {
        return "only " + std::to_string(inView) + " renderers are in view";
    }
    return match.tour->MatchFrameFault();
}

// The game, configured in a scratch folder and played into the middle of a match, once.
bench::BenchMatch& TheMatch() {
    static bench::BenchMatch match(kWidth, kHeight, kIntoMatch);
    return match;
}

void BM_MatchFrame(benchmark::State& state) {
    bench::BenchMatch& match = TheMatch();
    if (!match.ready) {
        state.SkipWithError("no GL context or the match did not start");
        return;
    }
    Runtime& runtime = match.tour->GetRuntime();
    RenderSystem& render = match.tour->Renderer();
    render.CountGlCalls();
    std::vector<double> frame;
    std::vector<double> cpu;
    std::vector<double> tick;
    std::string fault;
    for (auto _ : state) {
        // A run of frames counts only if every one of them showed the match on the floor; a fall
        // mid-run starts the run again once the human is back.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            frame.clear();
            cpu.clear();
            tick.clear();
            fault = match.tour->MatchFrameFault();
            for (int i = 0; i < kFrames && fault.empty(); ++i) {
                const Clock::time_point start = Clock::now();
                runtime.Frame(kDt);
                const Clock::time_point ticked = Clock::now();
                render.RenderOffscreen(kWidth, kHeight);
                const Clock::time_point submitted = Clock::now();
                render.WaitForGpu();
                const Clock::time_point done = Clock::now();
                frame.push_back(Ms(start, done));
                cpu.push_back(Ms(start, submitted));
                tick.push_back(Ms(start, ticked));
                fault = FrameFault(match, render.LastFrame());
            }
            if (fault.empty()) {
                break;
            }
            match.tour->WaitOnTheFloor();
        }
    }
    if (!fault.empty()) {
        bench::Fail(state, "not a match frame on the floor: " + fault);
        return;
    }
    const RenderStats& stats = render.LastFrame();
    state.counters["median_ms"] = Median(frame);
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["tick_ms"] = Median(tick);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["gl_calls"] = static_cast<double>(stats.glCalls);
    state.counters["ui_draw_calls"] = stats.overlayDrawCalls;
    state.counters["particle_calls"] = stats.particleDrawCalls;
    state.counters["scene_batches"] = stats.batches;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["particles"] = stats.particles;
    state.counters["culled"] = stats.culledRenderers;
    state.counters["in_view"] = stats.visibleRenderers - stats.culledRenderers;
    bench::WritePicture(state, render, kWidth, kHeight, "bench_match_frame.png");
}

// The frame's triangles in one mesh with one material: every renderer in view merged, topped
// up to the frame's count (screens, labels and particles are quads too): the floor of what
// drawing them can cost. Post-processing stays as it was.
void BM_SameTrianglesOneDrawCall(benchmark::State& state) {
    bench::BenchMatch& match = TheMatch();
    if (!match.ready) {
        state.SkipWithError("no GL context or the match did not start");
        return;
    }
    RenderSystem& render = match.tour->Renderer();
    render.RenderOffscreen(kWidth, kHeight);
    const long target = render.LastFrame().triangles;
    const Camera* camera = Camera::Main();
    const glm::mat4 viewProj =
        camera->ProjectionMatrix(static_cast<float>(kWidth) / static_cast<float>(kHeight)) * camera->ViewMatrix();
    auto merged = std::make_shared<Mesh>();
    std::vector<MeshRenderer*> hidden;
    for (MeshRenderer* renderer : MeshRenderer::Live()) {
        if (!renderer->WillDraw()) {
            continue;
        }
        const glm::mat4 model = renderer->LocalToWorld();
        glm::vec3 centre;
        float radius = 0.0f;
        renderer->WorldSphere(model, centre, radius);
        if (InView(viewProj, centre, radius)) {
            merged->Append(*renderer->GetMesh(), model);
        }
        renderer->SetVisible(false);
        hidden.push_back(renderer);
    }
    const Mesh one = *merged;
    while (merged->TriangleCount() < target && one.TriangleCount() > 0) {
        merged->Append(one);
    }
    // Exactly the frame's count: the surplus of the last copy is cut off.
    merged->Indices().resize(static_cast<size_t>(std::min<long>(target, merged->TriangleCount())) * 3);
    merged->Changed();
    auto material = std::make_shared<Material>(ShaderKind::Lit, "Merged");
    GameObject* object = GameObject::Create("Merged");
    object->AddComponent<MeshRenderer>(merged, material);
    render.SetUiEnabled(false);
    // Nothing but the one draw: effects and the glow pass are switched off for the comparison.
    // A copy: a system leaves the world's list when it is switched off.
    const std::vector<ParticleSystem*> effects = ParticleWorld::Systems();
    for (ParticleSystem* system : effects) {
        system->SetEnabled(false);
    }
    Bloom* bloom = Bloom::Active();
    if (bloom != nullptr) {
        bloom->SetEnabled(false);
    }
    std::vector<double> frame;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const Clock::time_point start = Clock::now();
            render.RenderOffscreen(kWidth, kHeight);
            render.WaitForGpu();
            frame.push_back(Ms(start, Clock::now()));
        }
    }
    const RenderStats& stats = render.LastFrame();
    state.counters["median_ms"] = Median(frame);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["batches"] = stats.batches;
    state.counters["bloom"] = stats.bloom ? 1 : 0;
    state.counters["shadows"] = stats.blobShadows;
    state.counters["particles"] = stats.particles;
    if (stats.drawCalls != 1) {
        bench::Fail(state, "the comparison made " + std::to_string(stats.drawCalls) + " draw calls, not one");
    }
    render.SetUiEnabled(true);
    if (bloom != nullptr) {
        bloom->SetEnabled(true);
    }
    for (ParticleSystem* system : effects) {
        system->SetEnabled(true);
    }
    GameObject::Destroy(object);
    for (MeshRenderer* renderer : hidden) {
        renderer->SetVisible(true);
    }
}

BENCHMARK(BM_MatchFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameTrianglesOneDrawCall)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace arena

int main(int argc, char** argv) {
    return arena::bench::BenchMain(argc, argv);
}
