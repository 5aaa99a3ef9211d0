#pragma once

#include <algorithm>
#include <cmath>

namespace arena {

// A state-variable filter (the trapezoidal form, stable under fast cutoff
// sweeps) giving low-, band- and high-pass of the same input at once.
class Svf {
public:
    struct Out {
        float low;
        float band;
        float high;
    };

    Svf() { Set(1000.0f, 0.0f, 44100.0f); }
    Svf(float cutoff, float resonance, float sampleRate) { Set(cutoff, resonance, sampleRate); }

    // cutoff in Hz (kept below Nyquist), resonance 0 (none) to about 0.95 (ringing).
    void Set(float cutoff, float resonance, float sampleRate) {
        const float fc = std::clamp(cutoff, 10.0f, sampleRate * 0.45f);
        g_ = std::tan(3.14159265f * fc / sampleRate);
        k_ = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.98f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    }

    Out Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + g_ * a1_ * v3;
        const float v2 = ic2_ + g_ * v1;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }
    float Low(float x) { return Process(x).low; }
    float High(float x) { return Process(x).high; }
    float Band(float x) { return Process(x).band; }

private:
    float g_ = 0.1f;
    float k_ = 2.0f;
    float a1_ = 0.0f;
    float ic1_ = 0.0f;
    float ic2_ = 0.0f;
};

}  // namespace arena
