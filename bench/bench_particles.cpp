// Particle simulation cost: 20 systems of 200 live particles each (about what
// the arena shows at its busiest: trails, pickup bursts, falls and size-ups),
// one whole frame of the runtime per iteration.
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleWorld.h"

namespace {

constexpr int kSystems = 20;
constexpr int kParticles = 200;

// Every module on, so the figure is the worst case per particle.
arena::ParticleEffect BusyEffect(uint32_t seed) {
    arena::ParticleEffect e;
    e.main.randomSeed = seed;
    e.main.maxParticles = kParticles;
    e.main.startLifetime = {1.0f, 1.0f};
    e.main.startSpeed = {2.0f, 6.0f};
    e.main.startSize = {0.2f, 0.5f};
    e.main.startRotation = {0.0f, 6.28f};
    e.main.gravityModifier = 1.0f;
    e.main.simulationSpace = arena::ParticleSimulationSpace::World;
    e.emission.rateOverTime = static_cast<float>(kParticles);  // lifetime 1 s: the pool stays full
    e.shape.type = arena::ParticleShapeType::Sphere;
    e.shape.radius = 0.5f;
    e.colorOverLifetime.enabled = true;
    e.colorOverLifetime.gradient = arena::Gradient(
        {{0.0f, {1, 1, 0.6f}}, {0.4f, {1, 0.5f, 0}}, {1.0f, {0.6f, 0, 0}}}, {{0.0f, 1}, {1.0f, 0}});
    e.sizeOverLifetime.enabled = true;
    e.sizeOverLifetime.size = arena::ParticleCurve({{0.0f, 0.2f}, {0.2f, 1.0f}, {1.0f, 0.0f}});
    e.rotationOverLifetime.angularVelocity = {-4.0f, 4.0f};
    e.damping.drag = 0.8f;
    return e;
}

void RunFrames(benchmark::State& state, float frameDelta) {
    arena::Log::SetQuiet(true);
    arena::Runtime rt;
    for (int i = 0; i < kSystems; ++i) {
        auto* object = arena::GameObject::Create("effect");
        object->SetPosition({static_cast<float>(i) * 3.0f, 1.0f, 0.0f});
        object->AddComponent<arena::ParticleSystem>(BusyEffect(static_cast<uint32_t>(i + 1)));
    }
    for (int i = 0; i < 120; ++i) {  // two seconds: every pool full and turning over
        rt.Frame(1.0f / 60.0f);
    }
    for (auto _ : state) {
        rt.Frame(frameDelta);
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = static_cast<double>(arena::ParticleWorld::ParticleCount());
}

// 60 frames a second: one step per frame at the default particle step of 0.03 s.
void BM_Particles20x200At60(benchmark::State& state) {
    RunFrames(state, 1.0f / 60.0f);
}
// 30 frames a second: each frame split into two steps.
void BM_Particles20x200At30(benchmark::State& state) {
    RunFrames(state, 1.0f / 30.0f);
}

}  // namespace

BENCHMARK(BM_Particles20x200At60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Particles20x200At30)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
