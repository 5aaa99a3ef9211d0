#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/Ease.h"

namespace arena {

// One key of a track: the value at a time (seconds from the clip's start) and
// the shape of the way to the next key.
template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
    Ease ease = Ease::Linear;
};

// A track of a clip, evaluated at a clip time.
class AnimationTrack {
public:
    virtual ~AnimationTrack() = default;
    // Computes the value at time and hands it to the setter.
    virtual void Apply(float time) const = 0;
    // The time of the last key.
    virtual float EndTime() const = 0;
};

// A property animated by keys: before the first key it holds the first value,
// after the last the last one, between two keys it blends by the first key's
// ease. The setter, bound when the scene is built, writes the value wherever
// it belongs (a position, a colour, an alpha); it must not outlive its target.
template <class T>
class PropertyTrack : public AnimationTrack {
public:
    using Setter = std::function<void(const T&)>;

    PropertyTrack(Setter setter, std::vector<Keyframe<T>> keys)
        : setter_(std::move(setter)), keys_(std::move(keys)) {
        std::stable_sort(
            keys_.begin(), keys_.end(),
            [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
    }

    T ValueAt(float time) const {
        if (keys_.empty()) {
            return T{};
        }
        if (time <= keys_.front().time) {
            return keys_.front().value;
        }
        for (size_t i = 1; i < keys_.size(); ++i) {
            const Keyframe<T>& b = keys_[i];
            if (time < b.time) {
                const Keyframe<T>& a = keys_[i - 1];
                const float span = b.time - a.time;
                const float f = span > 0.0f ? ApplyEase(a.ease, (time - a.time) / span) : 1.0f;
                return a.value + (b.value - a.value) * f;
            }
        }
        return keys_.back().value;
    }

    void Apply(float time) const override {
        if (setter_) {
            setter_(ValueAt(time));
        }
    }
    float EndTime() const override { return keys_.empty() ? 0.0f : keys_.back().time; }
    const std::vector<Keyframe<T>>& Keys() const { return keys_; }

private:
    Setter setter_;
    std::vector<Keyframe<T>> keys_;
};

}  // namespace arena
