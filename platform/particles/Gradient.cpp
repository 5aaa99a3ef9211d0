/*
 * Prepares colour and alpha keys so that sampling them needs no division. Construction with keys
 * goes through SetKeys, which clamps and sorts the two lists separately with CopySorted, fills in
 * a default for an empty one and then has InvertSpans store the reciprocal gaps that Evaluate
 * multiplies by. Changing keys by another route would leave those gaps stale.
 */
#include "platform/particles/Gradient.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace arena {
namespace {

// Insertion sort: at most eight keys, and stable, so equal times keep their authored order.
template <class Key>
int CopySorted(const Key* in, int count, Key* out, const char* what) {
    if (count > Gradient::kMaxKeys) {
        Log::Line(std::string("GRADIENT has ") + std::to_string(count) + " " + what +
                  " keys; only the first " + std::to_string(Gradient::kMaxKeys) + " are kept");
        // The cut comes before the sort, so the keys kept are the first eight as given, not the
        // eight earliest in time.
        count = Gradient::kMaxKeys;
    }
    for (int i = 0; i < count; ++i) {
        Key key = in[i];
        key.time = std::clamp(key.time, 0.0f, 1.0f);
        int j = i;
        // The strict comparison is what keeps the sort stable: 0.5, 0, 0.5 becomes 0, 0.5, 0.5
        // with the first 0.5 still ahead of the second.
        while (j > 0 && out[j - 1].time > key.time) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = key;
    }
    return count;
}

}  // namespace

Gradient::Gradient() = default;

Gradient::Gradient(std::initializer_list<ColorKey> colors, std::initializer_list<AlphaKey> alphas,
                   Mode mode)
    : mode_(mode) {
    SetKeys(colors.begin(), static_cast<int>(colors.size()), alphas.begin(),
            static_cast<int>(alphas.size()));
}

Gradient Gradient::Solid(const glm::vec4& color) {
    return Gradient({{0.0f, glm::vec3(color)}}, {{0.0f, color.a}});
}

Gradient Gradient::Between(const glm::vec4& from, const glm::vec4& to) {
    return Gradient({{0.0f, glm::vec3(from)}, {1.0f, glm::vec3(to)}},
                    {{0.0f, from.a}, {1.0f, to.a}});
}

void Gradient::SetKeys(const ColorKey* colors, int colorCount, const AlphaKey* alphas,
                       int alphaCount) {
    colorCount_ =
        colorCount > 0 && colors != nullptr ? CopySorted(colors, colorCount, colors_, "colour") : 0;
    alphaCount_ =
        alphaCount > 0 && alphas != nullptr ? CopySorted(alphas, alphaCount, alphas_, "alpha") : 0;
    // Evaluate reads key 0 without looking at the count, so neither list may stay empty.
    if (colorCount_ == 0) {
        colors_[0] = ColorKey{};
        colorCount_ = 1;
    }
    if (alphaCount_ == 0) {
        alphas_[0] = AlphaKey{};
        alphaCount_ = 1;
    }
    InvertSpans(colors_, colorCount_, colorInverseSpans_);
    InvertSpans(alphas_, alphaCount_, alphaInverseSpans_);
}

template <class Key>
void Gradient::InvertSpans(const Key* keys, int count, float* out) {
    for (int k = 0; k < kMaxKeys; ++k) {
        // Times 0, 0.25 and 1 give 4, about 1.33, then 0 for the last key and the unused slots.
        // Keys at one time also get 0, which avoids dividing by zero.
        const float span = k + 1 < count ? keys[k + 1].time - keys[k].time : 0.0f;
        out[k] = span > 0.0f ? 1.0f / span : 0.0f;
    }
}

// Compares the keys in use exactly, without tolerance; the inverse spans follow from the key times
// and need no check.
bool Gradient::operator==(const Gradient& other) const {
    if (colorCount_ != other.colorCount_ || alphaCount_ != other.alphaCount_ ||
        mode_ != other.mode_) {
        return false;
    }
    for (int i = 0; i < colorCount_; ++i) {
        if (colors_[i].time != other.colors_[i].time ||
            colors_[i].color != other.colors_[i].color) {
            return false;
        }
    }
    for (int i = 0; i < alphaCount_; ++i) {
        if (alphas_[i].time != other.alphas_[i].time ||
            alphas_[i].alpha != other.alphas_[i].alpha) {
            return false;
        }
    }
    return true;
}

}  // namespace arena
