#pragma once

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleSystem.h"

namespace arena::test {

// A quiet effect to start from: nothing emitted unless a test asks, particles
// that stand still and live long, a fixed seed, and no play on awake.
inline ParticleEffect StillEffect() {
    ParticleEffect e;
    e.main.duration = 1.0f;
    e.main.looping = true;
    e.main.startLifetime = {10.0f, 10.0f};
    e.main.startSpeed = {0.0f, 0.0f};
    e.main.startSize = {1.0f, 1.0f};
    e.main.maxParticles = 100;
    e.main.playOnAwake = false;
    e.main.randomSeed = 7;
    e.emission.rateOverTime = 0.0f;
    e.shape.enabled = false;
    return e;
}

inline ParticleSystem* MakeSystem(const char* name, const ParticleEffect& effect,
                                  GameObject* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<ParticleSystem>(effect);
}

// Runs whole frames of dt until seconds have passed.
inline void RunFor(Runtime& rt, float seconds, float dt = 0.05f) {
    const long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames; ++i) {
        rt.Frame(dt);
    }
}

}  // namespace arena::test
