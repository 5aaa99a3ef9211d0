// Rendering cost of an arena-sized scene at phone resolution on the offscreen
// GL context: a 20 x 20 tile floor, 7 player spheres and 50 pickups, under the
// quality settings the game offers, and the same triangles as one draw call.
// Reports the median frame time (GPU work included), draw calls and triangles.
// ARENA_BENCH_PNG=path writes one picture of the scene.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/app/OffscreenRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"

namespace arena {
namespace {

// Builds a fixed arena scene on an offscreen renderer, draws it repeatedly at one resolution and
// reports frame time and render counters. A benchmark makes its own scene, sets the MSAA, bloom
// and culling switches on it, optionally bakes the geometry into one mesh, and then hands it to
// the shared frame loop. That order matters: baking needs the placed renderers, and the loop's
// untimed warm-up frame must see the final scene. The scene has no random input, so differences
// between benchmarks come from their switches or the baking.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kFramesPerRun = 30;

// Members are destroyed in reverse order, so the offscreen renderer, built on a reference to the
// render system, goes before the runtime that owns that system. Keep runtime declared first. The
// raw pointers here own nothing.
struct Scene {
    Runtime runtime;
    RenderSystem* system = nullptr;
    std::unique_ptr<OffscreenRenderer> offscreen;
    Camera* camera = nullptr;
    Bloom* bloom = nullptr;
    std::vector<MeshRenderer*> renderers;
};

glm::vec4 Hsv(float h, float s, float v) {
    // Each channel is a clamped triangle wave of the hue, shifted by 0, 4 and 2 sixths. For h = 0
    // the shifted values 0, 4, 2 become 2, 0, 0 and clamp to (1, 0, 0), pure red; s = 0.65 and v =
    // 0.95 then give about (0.95, 0.33, 0.33), the first body's colour.
    const glm::vec3 k = glm::clamp(glm::abs(glm::mod(glm::vec3(h * 6.0f) + glm::vec3(0, 4, 2), 6.0f) - 3.0f) - 1.0f,
                                   0.0f, 1.0f);
    return glm::vec4(v * glm::mix(glm::vec3(1.0f), k, s), 1.0f);
}

MeshRenderer* Place(Scene& scene, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                    const glm::vec3& at) {
    GameObject* object = GameObject::Create(name);
    object->SetPosition(at);
    MeshRenderer* renderer = object->AddComponent<MeshRenderer>(mesh, material);
    // The list is what MergeIntoOne later bakes and hides, so scenery created without Place would
    // be left out of the merged mesh.
    scene.renderers.push_back(renderer);
    return renderer;
}

void BuildArena(Scene& scene) {
    const glm::vec4 background(0.16f, 0.12f, 0.32f, 1.0f);
    // The gradient's lower colour is a shader global equal to the camera's background, so the
    // tiles' gradient ends in the backdrop's colour.
    Shader::SetGlobalColor("_BottomColor", background);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->SetPosition(glm::vec3(0.0f, 15.0f, -9.0f));
    // The view direction is the negated camera position, so the camera looks exactly at the world
    // origin.
    cameraObject->SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f, -15.0f, 9.0f)), glm::vec3(0, 1, 0)));
    scene.camera = cameraObject->AddComponent<Camera>();
    scene.camera->SetBackgroundColor(background);
    scene.bloom = cameraObject->AddComponent<Bloom>();
    GameObject* sun = GameObject::Create("Sun");
    sun->SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f)), glm::vec3(0, 1, 0)));
    sun->AddComponent<Light>(LightType::Directional)->SetColor(glm::vec3(0.6f));
    sun->AddComponent<Light>(LightType::Ambient)->SetColor(glm::vec3(0.42f, 0.42f, 0.5f));

    auto inner = std::make_shared<Material>(ShaderKind::VerticalGradient, "tile");
    inner->SetColor("_UpColor", glm::vec4(0.98f, 0.78f, 0.42f, 1.0f));
    auto edge = std::make_shared<Material>(ShaderKind::VerticalGradient, "edge");
    edge->SetColor("_UpColor", glm::vec4(0.95f, 0.45f, 0.55f, 1.0f));
    // Tiles 1.9 wide on a 2.0 grid leave gaps of 0.1. The mesh is shared by all 400 tiles, and the
    // two materials split them into 76 edge and 324 inner ones.
    const MeshPtr tile = MeshBuilder::RoundedBox(glm::vec3(1.9f, 1.0f, 1.9f), 0.12f, 2);
    for (int z = 0; z < 20; ++z) {
        for (int x = 0; x < 20; ++x) {
            const bool isEdge = x == 0 || z == 0 || x == 19 || z == 19;
            // Indices 0 to 19 map to -20 to 18, so the floor sits one unit off centre on both
            // axes.
            Place(scene, "tile", tile, isEdge ? edge : inner,
                  glm::vec3(2.0f * static_cast<float>(x - 10), -0.5f, 2.0f * static_cast<float>(z - 10)));
        }
    }
    const MeshPtr body = MeshBuilder::Sphere(0.5f, 24, 16);
    for (int i = 0; i < 7; ++i) {
        auto skin = Material::Create(ShaderKind::Lit, Hsv(static_cast<float>(i) / 7.0f, 0.65f, 0.95f));
        const float angle = static_cast<float>(i) * 0.9f;
        // Only x is scaled by 1, 2 or 3, which spreads the bodies sideways while z stays within 3
        // of the centre. Body 4 has angle 3.6 and factor 2, so it lands near x = -5.4, z = -1.3.
        Place(scene, "body", body, skin, glm::vec3(std::cos(angle) * 3.0f * static_cast<float>(i % 3 + 1), 0.5f,
                                                   std::sin(angle) * 3.0f))
            ->SetCastsBlobShadow(true, 1.2f);
    }
    auto gem = MeshBuilder::Icosphere(0.25f, 0);
    gem->MakeFlat();
    auto gemMaterial = Material::Create(ShaderKind::Lit, glm::vec4(0.3f, 0.9f, 1.0f, 1.0f));
    gemMaterial->EnableKeyword("_EMISSION");
    gemMaterial->SetColor("_EmissionColor", glm::vec4(0.1f, 0.25f, 0.3f, 1.0f));
    for (int i = 0; i < 50; ++i) {
        // Multiplying by 7 modulo 19 and 11 modulo 17 scatters the gems without a random source. A
        // pair would repeat only after 323 gems, so these 50 get distinct cells. Gem 3 gives gx =
        // 2 - 9 = -7 and gz = 16 - 8 = 8, placed at x = -14, z = 16.
        const int gx = (i * 7) % 19 - 9;
        const int gz = (i * 11) % 17 - 8;
        Place(scene, "gem", gem, gemMaterial,
              glm::vec3(2.0f * static_cast<float>(gx), 0.45f, 2.0f * static_cast<float>(gz)))
            ->SetCastsBlobShadow(true, 1.0f);
    }
}

std::unique_ptr<Scene> MakeScene() {
    auto scene = std::make_unique<Scene>();
    scene->system = scene->runtime.AddSystem(std::make_unique<RenderSystem>());
    // Frames are drawn by explicit calls, so that the timed loop decides when each one starts.
    scene->system->SetAutoRender(false);
    scene->offscreen = std::make_unique<OffscreenRenderer>(*scene->system);
    BuildArena(*scene);
    return scene;
}

// Every renderer's triangles baked in world space into one mesh with one material.
void MergeIntoOne(Scene& scene) {
    auto merged = std::make_shared<Mesh>();
    for (MeshRenderer* renderer : scene.renderers) {
        const Material& m = *renderer->GetMaterial();
        // Gradient materials keep their main colour in _UpColor and the lit ones in _Color. Only
        // this tint is carried over; gradients and the gems' emission are lost, so the merged
        // picture matches in triangles, not in look.
        const glm::vec4 tint = m.HasColor("_UpColor") ? m.GetColor("_UpColor") : m.GetColor("_Color");
        merged->Append(*renderer->GetMesh(), renderer->LocalToWorld(), tint);
        // The source is hidden once baked, otherwise its triangles would be drawn twice.
        renderer->SetVisible(false);
    }
    GameObject* holder = GameObject::Create("merged");
    holder->AddComponent<MeshRenderer>(merged, Material::Create(ShaderKind::Lit, glm::vec4(1.0f)));
}

void RunFrames(benchmark::State& state, Scene& scene) {
    if (!scene.offscreen->Available()) {
        state.SkipWithError("no offscreen GL context here");
        return;
    }
    scene.system->RenderOffscreen(kWidth, kHeight);  // warm-up: uploads, programs, buffers
    scene.system->WaitForGpu();
    std::vector<double> times;
    for (auto _ : state) {
        // Only the last iteration's samples survive, so the median always covers kFramesPerRun
        // frames.
        times.clear();
        for (int f = 0; f < kFramesPerRun; ++f) {
            const auto start = std::chrono::steady_clock::now();
            scene.system->RenderOffscreen(kWidth, kHeight);
            // Waiting inside the timed span makes the sample include GPU work rather than just the
            // time to submit commands.
            scene.system->WaitForGpu();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    const RenderStats& stats = scene.system->LastFrame();
    // With 30 sorted samples this takes index 15, the upper of the two middle values.
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["culled"] = stats.culledRenderers;
}

void Configure(Scene& scene, bool msaa, bool bloom, bool culling) {
    scene.camera->SetAllowMSAA(msaa);
    scene.bloom->SetEnabled(bloom);
    scene.system->SetCulling(culling);
}

void BM_ArenaHighQuality(benchmark::State& state) {
    auto scene = MakeScene();
    Configure(*scene, true, true, true);
    // The picture is taken before RunFrames, so writing it stays out of the timings.
    if (const char* png = std::getenv("ARENA_BENCH_PNG"); png != nullptr && scene->offscreen->Available()) {
        scene->offscreen->CapturePng(kWidth, kHeight, png);
    }
    RunFrames(state, *scene);
}

void BM_ArenaMediumQuality(benchmark::State& state) {
    auto scene = MakeScene();
    Configure(*scene, true, false, true);
    RunFrames(state, *scene);
}

void BM_ArenaNoPostNoCulling(benchmark::State& state) {
    auto scene = MakeScene();
    Configure(*scene, false, false, false);
    RunFrames(state, *scene);
}

void BM_ArenaOneDrawCallSameTriangles(benchmark::State& state) {
    auto scene = MakeScene();
    // The same switches as BM_ArenaNoPostNoCulling, so comparing the two isolates the effect of
    // merging. With culling off, no arena geometry is dropped from either side.
    Configure(*scene, false, false, false);
    MergeIntoOne(*scene);
    RunFrames(state, *scene);
}

void BM_ArenaBloomWithoutMsaa(benchmark::State& state) {
    auto scene = MakeScene();
    // Differs from BM_ArenaNoPost only in bloom, so the gap between them is the cost of bloom
    // without MSAA.
    Configure(*scene, false, true, true);
    RunFrames(state, *scene);
}
void BM_ArenaNoPost(benchmark::State& state) {
    auto scene = MakeScene();
    Configure(*scene, false, false, true);
    RunFrames(state, *scene);
}
// One iteration already holds kFramesPerRun frames. The library's own time therefore covers the
// whole batch, while median_ms is per frame.
BENCHMARK(BM_ArenaBloomWithoutMsaa)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArenaNoPost)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArenaHighQuality)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArenaMediumQuality)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArenaNoPostNoCulling)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ArenaOneDrawCallSameTriangles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace arena

int main(int argc, char** argv) {
    // Setting ARENA_BENCH_LOG to anything, even an empty value, keeps the log on.
    arena::Log::SetQuiet(std::getenv("ARENA_BENCH_LOG") == nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
