/*
 * Expands one seed into four state words and steps them with integer operations alone.
 */
#include "platform/core/Xoshiro128.h"

namespace arena {
namespace {

// k must stay within 1 to 31, since shifting a 32-bit value by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

void Xoshiro128::Seed(uint32_t seed) {
    uint32_t x = seed;
    for (uint32_t& word : s_) {
        word = SplitMix(x);
    }
}

uint32_t Xoshiro128::Next() {
    // Computed from s_[1] before the steps below overwrite it.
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

}  // namespace arena
