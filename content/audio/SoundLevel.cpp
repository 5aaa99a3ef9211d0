/*
 * Measures how loud a buffer of interleaved samples is and reshapes it in place. The loudness
 * comes from a sliding window, and Normalise turns that figure into one gain for the whole buffer
 * before limiting the peaks. Nothing is kept between calls, and a channel count below 1 is treated
 * as 1 wherever frames are counted.
 */
#include "content/audio/SoundLevel.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Dsp.h"

namespace arena {

float SoundLevel::LoudestWindowRms(const std::vector<float>& samples, int channels, int sampleRate,
                                   float windowSeconds) {
    const size_t ch = static_cast<size_t>(std::max(1, channels));
    const size_t frames = samples.size() / ch;
    // At 44100 Hz the default 0.05 s gives 2205 frames. A shorter sound shrinks the window to its
    // own length, so the silence it lacks does not dilute the result.
    const size_t window =
        std::clamp<size_t>(static_cast<size_t>(windowSeconds * static_cast<float>(sampleRate)), 1,
                           std::max<size_t>(frames, 1));
    if (frames == 0) {
        return 0.0f;
    }
    double sum = 0.0;
    double best = 0.0;
    for (size_t f = 0; f < frames; ++f) {
        for (size_t c = 0; c < ch; ++c) {
            const double s = samples[f * ch + c];
            sum += s * s;
        }
        // From here the frame that left the window is subtracted, so each step costs the same
        // however long the window is.
        if (f >= window) {
            for (size_t c = 0; c < ch; ++c) {
                const double s = samples[(f - window) * ch + c];
                sum -= s * s;
            }
        }
        best = std::max(best, sum);
    }
    return static_cast<float>(std::sqrt(std::max(0.0, best) / static_cast<double>(window * ch)));
}

float SoundLevel::Rms(const std::vector<float>& samples) {
    if (samples.empty()) {
        return 0.0f;
    }
    double sum = 0.0;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

float SoundLevel::Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

void SoundLevel::Normalise(std::vector<float>& samples, int channels, int sampleRate,
                           float targetRms, float ceiling) {
    const float loudness = LoudestWindowRms(samples, channels, sampleRate);
    // Silence has no loudness to scale from, and dividing by it would give a huge or infinite
    // gain.
    if (loudness <= 1e-9f) {
        return;
    }
    const float gain = targetRms / loudness;
    for (float& s : samples) {
        // Dividing by the ceiling first lets the limiter work on a scale where the ceiling is 1.
        s = ceiling * Dsp::SoftLimit(s * gain / ceiling, 0.85f);
    }
}

void SoundLevel::FadeEdges(std::vector<float>& samples, int channels, int sampleRate,
                           float inSeconds, float outSeconds) {
    const size_t ch = static_cast<size_t>(std::max(1, channels));
    const size_t frames = samples.size() / ch;
    const size_t in =
        std::min(frames, static_cast<size_t>(inSeconds * static_cast<float>(sampleRate)));
    const size_t out =
        std::min(frames, static_cast<size_t>(outSeconds * static_cast<float>(sampleRate)));
    // With four fade frames the gains are 0, 0.25, 0.5 and 0.75, so the outermost frame is exactly
    // zero. Where both fades overlap in a short sound, their gains multiply.
    for (size_t f = 0; f < in; ++f) {
        const float g = static_cast<float>(f) / static_cast<float>(in);
        for (size_t c = 0; c < ch; ++c) {
            samples[f * ch + c] *= g;
        }
    }
    for (size_t f = 0; f < out; ++f) {
        const float g = static_cast<float>(f) / static_cast<float>(out);
        for (size_t c = 0; c < ch; ++c) {
            samples[(frames - 1 - f) * ch + c] *= g;
        }
    }
}

}  // namespace arena
