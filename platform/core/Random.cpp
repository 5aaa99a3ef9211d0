#include "platform/core/Random.h"

namespace arena {
namespace {

// xoshiro128** with a splitmix32 seeding: small, fast and well distributed.
struct State {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u};
};

State& Gen() {
    static State state;
    return state;
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

void Random::InitState(uint32_t seed) {
    uint32_t x = seed;
    for (uint32_t& word : Gen().s) {
        word = SplitMix(x);
    }
}

uint32_t Random::Next() {
    uint32_t* s = Gen().s;
    const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    const uint64_t pick = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(pick));
}

float Random::Value() {
    constexpr uint32_t kMax = (1u << 24) - 1u;
    return static_cast<float>(Next() >> 8) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace arena
