/*
 * Turns raw generator output into floats and directions; every draw advances the one sequence that
 * Seed restarts.
 */
#include "platform/particles/ParticleRandom.h"

#include <algorithm>
#include <cmath>

namespace arena {
ParticleRandom::ParticleRandom(uint32_t seed) : generator_(seed) {}

void ParticleRandom::Seed(uint32_t seed) { generator_.Seed(seed); }

uint32_t ParticleRandom::Next() { return generator_.Next(); }

float ParticleRandom::Value() {
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, never
    // rounded up to 1.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleRandom::OnUnitSphere() {
    // Equal height bands of a sphere have equal area, so a uniform z does not crowd the poles.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), z, r * std::sin(angle)};
}

}  // namespace arena
