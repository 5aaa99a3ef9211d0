/*
 * Renders all six drums once in the constructor and afterwards only hands out references to the
 * stored buffers. Each recipe shapes oscillators or filtered noise with exponential envelopes of
 * the time t in seconds, then passes its buffer through ToUnitPeak. The recipes read kit_ and
 * rate_, so both must be set before the first one runs. Every drum has its own fixed noise seed,
 * and no state passes from one drum to the next.
 */
#include "content/audio/DrumSynth.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Dsp.h"
#include "content/audio/Noise.h"
#include "content/audio/SoundLevel.h"
#include "content/audio/Svf.h"

namespace arena {
namespace {

// Square-wave partials of the classic metallic cymbal, a mess of inharmonic tones.
constexpr float kMetalHz[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};

// The fade comes before the measurement, so the scaling fits the sound as it will be heard. A
// silent buffer has peak 0 and is left alone, as dividing by it would give NaN.
void ToUnitPeak(std::vector<float>& s, float rate) {
    SoundLevel::FadeEdges(s, 1, static_cast<int>(rate), 0.0008f, 0.02f);
    const float peak = SoundLevel::Peak(s);
    if (peak > 0.0f) {
        for (float& x : s) {
            x /= peak;
        }
    }
}

}  // namespace

DrumSynth::DrumSynth(const MusicStyle::Drums& kit, int sampleRate)
    : kit_(kit), rate_(static_cast<float>(sampleRate)) {
    samples_[static_cast<int>(MusicScore::Drum::Kick)] = MakeKick();
    samples_[static_cast<int>(MusicScore::Drum::Snare)] = MakeSnare();
    samples_[static_cast<int>(MusicScore::Drum::Clap)] = MakeClap();
    // Lengths are multiples of the decay: after 6 decays the hat is down to exp(-6), about 0.25%,
    // so the cut goes unheard.
    samples_[static_cast<int>(MusicScore::Drum::Hat)] =
        MakeMetal(kit.hatDecay * 6.0f, kit.hatDecay, kit.hatHz, 3);
    samples_[static_cast<int>(MusicScore::Drum::OpenHat)] =
        MakeMetal(kit.openHatDecay * 5.0f, kit.openHatDecay, kit.hatHz * 0.9f, 4);
    samples_[static_cast<int>(MusicScore::Drum::Crash)] = MakeMetal(2.2f, 0.55f, 4500.0f, 5);
}

const std::vector<float>& DrumSynth::Sample(MusicScore::Drum drum) const {
    return samples_[static_cast<int>(drum)];
}

std::vector<float> DrumSynth::MakeKick() const {
    // Three decays still leave about 5% of the body, so the end relies on the fade in ToUnitPeak.
    std::vector<float> s(static_cast<size_t>(kit_.kickDecay * 3.0f * rate_));
    Noise noise(7);
    Svf click(3000.0f, 0.2f, rate_);
    float phase = 0.0f;
    const float drive = std::tanh(1.6f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate_;
        // A sweep from 150 to 50 Hz is at about 87 Hz after 35 ms. The phase is accumulated
        // because the frequency changes with every sample.
        const float hz = kit_.kickToHz + (kit_.kickFromHz - kit_.kickToHz) * std::exp(-t / 0.035f);
        phase = Dsp::Advance(phase, hz / rate_);
        const float body =
            (1.0f - std::exp(-t / 0.0008f)) * std::exp(-t / kit_.kickDecay) * Dsp::Sine(phase);
        const float beater = kit_.kickClick * std::exp(-t / 0.004f) * click.Low(noise.Next());
        // Dividing by tanh(1.6), about 0.92, maps a sum of 1 back to 1.
        s[i] = std::tanh(1.6f * (body + beater)) / drive;
    }
    ToUnitPeak(s, rate_);
    return s;
}

std::vector<float> DrumSynth::MakeSnare() const {
    std::vector<float> s(static_cast<size_t>(std::max(0.3f, kit_.snareDecay * 4.0f) * rate_));
    Noise noise(8);
    Svf band(kit_.snareNoiseHz, 0.25f, rate_);
    Svf air(600.0f, 0.0f, rate_);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate_;
        phase =
            Dsp::Advance(phase, kit_.snareToneHz * (1.0f + 0.3f * std::exp(-t / 0.01f)) / rate_);
        const float tone = 0.45f * Dsp::Sine(phase) * std::exp(-t / 0.05f);
        const float n = noise.Next();
        const float rattle = 0.6f * band.Band(n) + 0.35f * air.High(n);
        s[i] = (1.0f - std::exp(-t / 0.0005f)) * (tone + rattle * std::exp(-t / kit_.snareDecay));
    }
    ToUnitPeak(s, rate_);
    return s;
}

std::vector<float> DrumSynth::MakeClap() const {
    std::vector<float> s(static_cast<size_t>(0.45f * rate_));
    Noise noise(9);
    Svf band(1200.0f, 0.4f, rate_);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate_;
        // Three hands slightly apart, then the room.
        float env = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float tk = t - 0.011f * static_cast<float>(k);
            if (tk >= 0.0f) {
                // The louder burst wins instead of the sum: when the second hand starts at 11 ms,
                // the first has fallen to about 16%.
                env = std::max(env, (1.0f - std::exp(-tk / 0.0004f)) * std::exp(-tk / 0.006f));
            }
        }
        if (t >= 0.022f) {
            env = std::max(env, 0.7f * std::exp(-(t - 0.022f) / 0.11f));
        }
        s[i] = env * band.Band(noise.Next());
    }
    ToUnitPeak(s, rate_);
    return s;
}

std::vector<float> DrumSynth::MakeMetal(float seconds, float decay, float highPass,
                                        unsigned seed) const {
    std::vector<float> s(static_cast<size_t>(seconds * rate_));
    Noise noise(seed);
    Svf bright(highPass, 0.2f, rate_);
    Svf tame(14000.0f, 0.0f, rate_);
    float phases[6] = {0.0f, 0.13f, 0.29f, 0.41f, 0.57f, 0.73f};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / rate_;
        float metal = 0.0f;
        for (int k = 0; k < 6; ++k) {
            // The same dt must advance the phase and go to Pulse, which smooths its jumps over
            // that width. The factor 1.4 lifts 205.3 Hz to about 287 Hz.
            const float dt = kMetalHz[k] * 1.4f / rate_;
            phases[k] = Dsp::Advance(phases[k], dt);
            metal += Dsp::Pulse(phases[k], dt, 0.5f);
        }
        const float source = 0.08f * metal + 0.6f * noise.Next();
        const float env = (1.0f - std::exp(-t / 0.0003f)) * std::exp(-t / decay);
        s[i] = env * tame.Low(bright.High(source));
    }
    ToUnitPeak(s, rate_);
    return s;
}

}  // namespace arena
