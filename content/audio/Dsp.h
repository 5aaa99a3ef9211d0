#pragma once

#include <cmath>
#include <cstdint>

namespace arena {

// The small pieces every synthesised sound is made of: band-limited
// oscillators, note pitches, level conversions. Inline, because they run once
// per sample in the hot loops of SoundEffects and MusicComposer.
class Dsp {
public:
    static constexpr float kTwoPi = 6.28318530718f;

    // The frequency of a MIDI note (69 = A4 = 440 Hz); fractional notes bend.
    static float NoteHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
    static float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

    // Polynomial band-limited step: removes the aliasing of a jump at phase 0 (dt = phase step).
    static float PolyBlep(float phase, float dt) {
        if (phase < dt) {
            const float t = phase / dt;
            return t + t - t * t - 1.0f;
        }
        if (phase > 1.0f - dt) {
            const float t = (phase - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }

    // Oscillators of a phase in [0, 1).
    static float Sine(float phase) { return std::sin(kTwoPi * phase); }
    static float Triangle(float phase) { return 1.0f - 4.0f * std::fabs(phase - 0.5f); }
    static float Saw(float phase, float dt) { return 2.0f * phase - 1.0f - PolyBlep(phase, dt); }
    // A pulse of the given duty cycle, less its average so that narrow pulses carry no DC.
    static float Pulse(float phase, float dt, float width) {
        float shifted = phase + 1.0f - width;
        shifted -= std::floor(shifted);
        const float level =
            (phase < width ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
        return level - (2.0f * width - 1.0f);
    }

    // sin(2 pi phase) for a phase in [0, 1), folded to a quarter wave and summed to the
    // seventh power: within 2e-4 of the real thing at a fraction of its cost.
    static float FastSine(float phase) {
        float x = phase < 0.5f ? phase : phase - 1.0f;
        if (x > 0.25f) {
            x = 0.5f - x;
        } else if (x < -0.25f) {
            x = -0.5f - x;
        }
        const float y = kTwoPi * x;
        const float y2 = y * y;
        return y * (1.0f - y2 / 6.0f * (1.0f - y2 / 20.0f * (1.0f - y2 / 42.0f)));
    }

    // Advances a phase by dt, wrapped to [0, 1).
    static float Advance(float phase, float dt) {
        phase += dt;
        return phase >= 1.0f ? phase - std::floor(phase) : phase;
    }

    // Untouched up to the knee, then bent smoothly towards 1, which it never exceeds.
    static float SoftLimit(float x, float knee = 0.8f) {
        const float a = std::fabs(x);
        if (a <= knee) {
            return x;
        }
        const float bent = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
        return x < 0.0f ? -bent : bent;
    }
};

}  // namespace arena
