#pragma once

#include <algorithm>
#include <initializer_list>

namespace arena {

// A number that changes over a normalised time 0..1: up to eight keys joined
// by straight lines, flat before the first and after the last key. Fixed-size
// storage, so a curve is copied without touching the heap.
class ParticleCurve {
public:
    static constexpr int kMaxKeys = 8;

    struct Key {
        float time = 0.0f;
        float value = 1.0f;
    };

    // The constant 1.
    ParticleCurve();
    // Keys in any order; times are clamped to 0..1, keys beyond eight are dropped with one log
    // line.
    ParticleCurve(std::initializer_list<Key> keys);
    static ParticleCurve Constant(float value);
    // From one value at time 0 to another at time 1.
    static ParticleCurve Linear(float from, float to);

    // Replaces the keys (same rules as the constructor); an empty list means the constant 1.
    void SetKeys(const Key* keys, int count);

    // The value at normalised time t (clamped to 0..1).
    // Inline: every live particle asks every frame.
    inline float Evaluate(float t) const;

    int KeyCount() const { return count_; }
    const Key& KeyAt(int index) const { return keys_[index]; }

private:
    Key keys_[kMaxKeys];
    float inverseSpans_[kMaxKeys] = {};  // 1 / (time of key k+1 - time of key k); 0 for a step
    int count_ = 1;
};

// Branch-free key search, as for gradients: the ages of live particles are all different.
inline float ParticleCurve::Evaluate(float t) const {
    if (count_ == 1) {
        return keys_[0].value;
    }
    int next = 1;
    for (int k = 1; k < count_ - 1; ++k) {
        next += keys_[k].time < t ? 1 : 0;
    }
    const Key& a = keys_[next - 1];
    const Key& b = keys_[next];
    const float f = std::min(std::max((t - a.time) * inverseSpans_[next - 1], 0.0f), 1.0f);
    return a.value + (b.value - a.value) * f;
}

}  // namespace arena
