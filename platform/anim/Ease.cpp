/*
 * Maps a linear fraction of the way between two values to an eased one.
 */
#include "platform/anim/Ease.h"

#include <algorithm>
#include <cmath>

namespace arena {

float ApplyEase(Ease ease, float t) {
    // NaN is caught first because clamp would pass it through.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Step:
            return t < 1.0f ? 0.0f : 1.0f;
        case Ease::EaseIn:
            return t * t;
        case Ease::EaseOut:
            return t * (2.0f - t);
        case Ease::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case Ease::OutBack: {
            // The usual back-out curve with an overshoot of about 10 %.
            const float c1 = 1.70158f;
            const float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            // At t = 0, u is -1 and the sum is 1 - c3 + c1 = 0; at t = 1 it is 1.
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace arena
