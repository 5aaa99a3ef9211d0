#pragma once

#include <cstdint>

namespace arena {

// xoshiro128** with a splitmix32 seeding: four words of state, fast, well
// distributed and the same on every machine. Random and each particle system
// own one; same seed, same numbers.
class Xoshiro128 {
public:
    // The state the game's generator starts from before anyone seeds it.
    Xoshiro128() = default;
    explicit Xoshiro128(uint32_t seed) { Seed(seed); }

    // Restarts the sequence from a seed.
    void Seed(uint32_t seed);
    // The next raw 32-bit number.
    uint32_t Next();

private:
    uint32_t s_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u};
};

}  // namespace arena
