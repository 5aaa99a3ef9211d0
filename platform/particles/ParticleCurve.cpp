/*
 * Builds a curve for cheap sampling: the constructor with keys, Constant and Linear all go through
 * SetKeys, which clamps, sorts and stores the keys, then the reciprocal gaps between them.
 * Linear(2, 6) has one gap of 1, so Evaluate(0.25) gives 2 + 4 * 0.25 = 3.
 */
#include "platform/particles/ParticleCurve.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace arena {

ParticleCurve::ParticleCurve() = default;

ParticleCurve::ParticleCurve(std::initializer_list<Key> keys) {
    SetKeys(keys.begin(), static_cast<int>(keys.size()));
}

ParticleCurve ParticleCurve::Constant(float value) {
    return ParticleCurve({{0.0f, value}});
}

ParticleCurve ParticleCurve::Linear(float from, float to) {
    return ParticleCurve({{0.0f, from}, {1.0f, to}});
}

void ParticleCurve::SetKeys(const Key* keys, int count) {
    if (keys == nullptr || count <= 0) {
        // Slots after the first may keep old keys and spans; with a count of 1, Evaluate returns
        // key 0 and never reads them.
        keys_[0] = Key{};
        count_ = 1;
        inverseSpans_[0] = 0.0f;
        return;
    }
    if (count > kMaxKeys) {
        Log::Line("CURVE has " + std::to_string(count) + " keys; only the first " +
                  std::to_string(kMaxKeys) + " are kept");
        count = kMaxKeys;
    }
    // Insertion sort keeps keys of equal time in their authored order (a step).
    for (int i = 0; i < count; ++i) {
        Key key = keys[i];
        key.time = std::clamp(key.time, 0.0f, 1.0f);
        int j = i;
        while (j > 0 && keys_[j - 1].time > key.time) {
            keys_[j] = keys_[j - 1];
            --j;
        }
        keys_[j] = key;
    }
    count_ = count;
    for (int k = 0; k < kMaxKeys; ++k) {
        // Taken after the sort, so a span is never negative; a zero span stores 0 instead of
        // dividing by zero.
        const float span = k + 1 < count_ ? keys_[k + 1].time - keys_[k].time : 0.0f;
        inverseSpans_[k] = span > 0.0f ? 1.0f / span : 0.0f;
    }
}

}  // namespace arena
