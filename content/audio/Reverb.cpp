/*
 * Turns a mono signal into a stereo room tail, one sample at a time. The constructor sizes and
 * clears the delay lines. Process then scales the input, sums each channel's parallel combs, sends
 * that sum through the all-passes in series and adds the result to the caller's outputs. The lines
 * keep their contents between calls, so samples must come in playing order.
 */
#include "content/audio/Reverb.h"

#include <algorithm>

namespace arena {
namespace {

// Delay lengths at 44.1 kHz, mutually prime so the echoes never line up.
constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPasses[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr float kInputGain = 0.015f;

size_t Scaled(int length, int sampleRate) {
    // At 22050 Hz a length of 1116 becomes 558. The minimum of 1 keeps each line non-empty,
    // because Run reads an element before it checks for the wrap.
    return static_cast<size_t>(std::max(1, length * sampleRate / 44100));
}

}  // namespace

// Clamping room keeps the feedback between 0.7 and 0.98; below 1, the echoes die away.
Reverb::Reverb(int sampleRate, float room, float damp)
    : feedback_(0.7f + 0.28f * std::clamp(room, 0.0f, 1.0f)),
      damp_(0.4f * std::clamp(damp, 0.0f, 1.0f)) {
    for (int ch = 0; ch < 2; ++ch) {
        for (int length : kCombs) {
            combs_[ch].push_back(
                {std::vector<float>(Scaled(length + ch * kStereoSpread, sampleRate), 0.0f)});
        }
        for (int length : kAllPasses) {
            allPasses_[ch].push_back(
                {std::vector<float>(Scaled(length + ch * kStereoSpread, sampleRate), 0.0f)});
        }
    }
}

float Reverb::Run(Comb& c, float in, float feedback, float damp) {
    const float out = c.line[c.at];
    // A one-pole low-pass inside the loop, so highs lose more on each round trip.
    c.store = out * (1.0f - damp) + c.store * damp;
    c.line[c.at] = in + c.store * feedback;
    if (++c.at == c.line.size()) {
        c.at = 0;
    }
    return out;
}

float Reverb::Run(AllPass& a, float in) {
    const float delayed = a.line[a.at];
    a.line[a.at] = in + delayed * 0.5f;
    if (++a.at == a.line.size()) {
        a.at = 0;
    }
    return delayed - in;
}

void Reverb::Process(float in, float& left, float& right) {
    const float x = in * kInputGain;
    float out[2] = {0.0f, 0.0f};
    for (int ch = 0; ch < 2; ++ch) {
        float sum = 0.0f;
        for (Comb& c : combs_[ch]) {
            sum += Run(c, x, feedback_, damp_);
        }
        for (AllPass& a : allPasses_[ch]) {
            sum = Run(a, sum);
        }
        out[ch] = sum;
    }
    left += out[0];
    right += out[1];
}

}  // namespace arena
