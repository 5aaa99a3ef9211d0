#include "platform/particles/ParticleRandom.h"

#include <algorithm>
#include <cmath>

namespace arena {
namespace {

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

ParticleRandom::ParticleRandom(uint32_t seed) {
    Seed(seed);
}

void ParticleRandom::Seed(uint32_t seed) {
    uint32_t x = seed;
    for (uint32_t& word : s_) {
        word = SplitMix(x);
    }
}

// xoshiro128**: four words of state, fast, and the same on every machine.
uint32_t ParticleRandom::Next() {
    const uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float ParticleRandom::Value() {
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleRandom::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), z, r * std::sin(angle)};
}

}  // namespace arena
