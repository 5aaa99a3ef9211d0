#pragma once

#include <algorithm>
#include <initializer_list>

#include <glm/glm.hpp>

namespace arena {

// A colour that changes over a normalised time 0..1: up to eight colour keys
// and eight alpha keys, kept sorted by time. Storage is fixed-size, so copying
// a gradient into a playing effect never touches the heap.
class Gradient {
public:
    static constexpr int kMaxKeys = 8;

    struct ColorKey {
        float time = 0.0f;
        glm::vec3 color{1.0f};
    };
    struct AlphaKey {
        float time = 0.0f;
        float alpha = 1.0f;
    };
    // Blend interpolates linearly between keys; Fixed holds each key's value until the next key.
    enum class Mode { Blend, Fixed };

    // Opaque white over the whole life.
    Gradient();
    // Keys in any order; times are clamped to 0..1, keys beyond eight are dropped with one log
    // line.
    Gradient(std::initializer_list<ColorKey> colors, std::initializer_list<AlphaKey> alphas,
             Mode mode = Mode::Blend);
    // One colour (with its alpha) over the whole life.
    static Gradient Solid(const glm::vec4& color);
    // From one colour to another, alpha included.
    static Gradient Between(const glm::vec4& from, const glm::vec4& to);

    // Replaces the keys (same rules as the constructor). An empty list keeps one white or opaque
    // key.
    void SetKeys(const ColorKey* colors, int colorCount, const AlphaKey* alphas, int alphaCount);
    void SetMode(Mode mode) { mode_ = mode; }
    Mode GetMode() const { return mode_; }

    // The colour at normalised time t (clamped to 0..1), alpha in w.
    inline glm::vec4 Evaluate(float t) const;

    int ColorKeyCount() const { return colorCount_; }
    int AlphaKeyCount() const { return alphaCount_; }
    const ColorKey& ColorKeyAt(int index) const { return colors_[index]; }
    const AlphaKey& AlphaKeyAt(int index) const { return alphas_[index]; }

    bool operator==(const Gradient& other) const;

private:
    // The keys around t and the blend factor between them; inline, as every live particle asks
    // every frame.
    template <class Key>
    static void Bracket(const Key* keys, const float* inverseSpans, int count, float t, bool fixed,
                        int& a, int& b, float& f);
    template <class Key>
    static void InvertSpans(const Key* keys, int count, float* out);

    ColorKey colors_[kMaxKeys];
    AlphaKey alphas_[kMaxKeys];
    float colorInverseSpans_[kMaxKeys] = {};  // 1 / (time of key k+1 - time of key k); 0 for a step
    float alphaInverseSpans_[kMaxKeys] = {};
    int colorCount_ = 1;
    int alphaCount_ = 1;
    Mode mode_ = Mode::Blend;
};

// Without data-dependent branches: particles of every age come through here
// in turn, and a key search that guesses wrong costs more than the sums.
template <class Key>
inline void Gradient::Bracket(const Key* keys, const float* inverseSpans, int count, float t,
                              bool fixed, int& a, int& b, float& f) {
    if (count == 1) {
        a = b = 0;
        f = 0.0f;
        return;
    }
    int next = 1;
    for (int k = 1; k < count - 1; ++k) {
        next += keys[k].time < t ? 1 : 0;
    }
    a = next - 1;
    b = next;
    // A step (two keys at one time) has no span and is never between a and b when t is past it.
    f = std::min(std::max((t - keys[a].time) * inverseSpans[a], 0.0f), 1.0f);
    if (fixed) {
        a = b = f >= 1.0f ? b : a;
        f = 0.0f;
    }
}

inline glm::vec4 Gradient::Evaluate(float t) const {
    const bool fixed = mode_ == Mode::Fixed;
    int a = 0;
    int b = 0;
    float f = 0.0f;
    Bracket(colors_, colorInverseSpans_, colorCount_, t, fixed, a, b, f);
    const glm::vec3 color = colors_[a].color + (colors_[b].color - colors_[a].color) * f;
    Bracket(alphas_, alphaInverseSpans_, alphaCount_, t, fixed, a, b, f);
    return glm::vec4(color, alphas_[a].alpha + (alphas_[b].alpha - alphas_[a].alpha) * f);
}

}  // namespace arena
