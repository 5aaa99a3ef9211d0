#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Xoshiro128.h"

namespace arena {

// A small generator owned by one particle system, so that effects draw their
// own numbers: the game's sequence (arena::Random) is not disturbed by how many
// particles happen to be emitted, and the same seed replays the same effect.
class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed = 1u);

    // Restarts the sequence from a seed.
    void Seed(uint32_t seed);
    // The next raw 32-bit number.
    uint32_t Next();
    // A real in [0, 1).
    float Value();
    // A real between a and b.
    float Range(float a, float b) { return a + (b - a) * Value(); }
    // A direction spread evenly over the unit sphere.
    glm::vec3 OnUnitSphere();

private:
    Xoshiro128 generator_;
};

}  // namespace arena
