/*
 * Draws from the current runtime's generator; each Range or Value call takes one raw number,
 * except an empty integer range, which takes none.
 */
#include "platform/core/Random.h"

#include "platform/core/Runtime.h"
#include "platform/core/Xoshiro128.h"

namespace arena {
namespace {

// Each run has its own sequence: a new runtime starts from the unseeded state.
Xoshiro128& Gen() { return Runtime::CurrentState().Get<Xoshiro128>(); }

}  // namespace

void Random::InitState(uint32_t seed) { Gen().Seed(seed); }

uint32_t Random::Next() { return Gen().Next(); }

Xoshiro128 Random::Place() { return Gen(); }

void Random::Return(const Xoshiro128& place) { Gen() = place; }

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Keeps the high 32 bits of draw times span: with span 6, a draw of 0x80000000 picks 3 and the
    // largest picks 5.
    const uint64_t pick = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(pick));
}

float Random::Value() {
    // 24 bits fit a float exactly, so the top draw gives exactly 1.
    constexpr uint32_t kMax = (1u << 24) - 1u;
    return static_cast<float>(Next() >> 8) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace arena
