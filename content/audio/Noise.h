#pragma once

#include <cstdint>

namespace arena {

// White noise from a seeded xorshift generator: the same seed gives the same
// sound every run, so the synthesised clips never change between builds.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9E3779B9u) : state_(seed != 0 ? seed : 1u) {}

    // The next value, uniform in [-1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // Uniform in [0, 1).
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t state_;
};

}  // namespace arena
