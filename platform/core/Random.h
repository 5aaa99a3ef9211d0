#pragma once

#include <cstdint>

#include "platform/core/Xoshiro128.h"

namespace arena {

// The one seedable random source of the game. Same seed and same calls give
// the same numbers on every machine (tests and replays rely on it).
class Random {
public:
    // Restarts the sequence from a seed.
    static void InitState(uint32_t seed);

    // An integer in [a, b): never yields b. Returns a when b <= a.
    static int Range(int a, int b);

    // A real in [a, b]: both bounds can come out.
    static float Range(float a, float b);

    // A real in [0, 1], both included.
    static float Value();

    // The next raw 32-bit number.
    static uint32_t Next();

    // The sequence's place, and a return to it: a caller can see what coming calls will draw
    // and leave the sequence as it found it.
    static Xoshiro128 Place();
    static void Return(const Xoshiro128& place);
};

}  // namespace arena
