/*
 * Renders one note additively into a stereo bus, in stretches of any size. The constructor fixes
 * all that stays constant over the note, and Render then runs oscillators, filter and envelope
 * frame by frame. The counter done_ is the note's clock: it drives the envelope, the slow
 * modulation and the end, so the result does not depend on how the calls are cut up.
 */
#include "content/audio/MusicNote.h"

#include <algorithm>
#include <cmath>

#include "content/audio/Dsp.h"
#include "content/audio/Noise.h"

namespace arena {
namespace {

// The level t seconds after the onset while the note is held. It must follow the same curve as
// NextEnvelope, because the release starts from the value taken here, even when the gate closes
// during the attack. A time constant of a third of the decay leaves about 5% of the fall after the
// full decay.
float Held(const SynthPatch& p, float t) {
    const float attack = std::max(p.attack, 0.001f);
    if (t < attack) {
        return t / attack;
    }
    return p.sustain +
           (1.0f - p.sustain) * std::exp(-(t - attack) / std::max(p.decay / 3.0f, 1e-4f));
}

}  // namespace

MusicNote::MusicNote(const SynthPatch& p, const MusicScore::Note& note, std::uint32_t seed,
                     int sampleRate)
    : p_(&p), rate_(static_cast<float>(sampleRate)) {
    const float gate = static_cast<float>(note.length) / rate_;
    count_ = static_cast<std::size_t>((gate + std::max(p.release, 0.005f)) * rate_) + 1;
    hz_ = Dsp::NoteHz(note.pitch);
    hzNow_ = hz_;
    index_ = p.fmIndex;
    voices_ = std::clamp(p.unison, 1, kMaxUnison);
    Noise dice(seed);
    for (int k = 0; k < voices_; ++k) {
        const float spread =
            voices_ == 1 ? 0.0f
                         : -1.0f + 2.0f * static_cast<float>(k) / static_cast<float>(voices_ - 1);
        // The detune is the whole width in cents: 20 with three voices gives -10, 0 and +10.
        ratio_[k] = std::exp2(spread * p.detune * 0.5f / 1200.0f);
        // A lone oscillator starts at phase 0 so the note begins from silence; a unison
        // stack starts scattered, as free-running oscillators would be.
        phase_[k] = voices_ == 1 ? 0.0f : dice.Unit();
        const float pan = std::clamp(p.pan + spread * p.width, -1.0f, 1.0f);
        // Equal-power panning: the centre is an angle of 45 degrees, with about 0.707 on each
        // side. Dividing by the root of the voice count keeps a scattered stack about as loud as
        // one voice.
        const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
        const float norm = 1.0f / std::sqrt(static_cast<float>(voices_));
        gainL_[k] = std::cos(angle) * norm;
        gainR_[k] = std::sin(angle) * norm;
    }
    // At a keyTrack of 1 the cutoff doubles with each octave above middle C; at 0.5 it rises by a
    // factor of about 1.41.
    track_ = p.keyTrack > 0.0f ? std::pow(hz_ / 261.63f, p.keyTrack) : 1.0f;
    amp_ = note.velocity * p.gain;
    attackFrames_ = std::max(p.attack, 0.001f) * rate_;
    gateFrames_ = gate * rate_;
    releaseFrames_ = std::max(p.release, 0.005f) * rate_;
    fall_ = std::exp(-1.0f / (std::max(p.decay / 3.0f, 1e-4f) * rate_));
    atGate_ = Held(p, gate);
}

// Must be called exactly once per frame, since above_ shrinks by fall_ on each held frame after
// the attack. The release is squared, so halfway through it a quarter of the level is left.
float MusicNote::NextEnvelope() {
    const auto n = static_cast<float>(done_);
    if (n >= gateFrames_) {
        const float x = (n - gateFrames_) / releaseFrames_;
        return x >= 1.0f ? 0.0f : atGate_ * (1.0f - x) * (1.0f - x);
    }
    if (n < attackFrames_) {
        return n / attackFrames_;
    }
    const float level = p_->sustain + (1.0f - p_->sustain) * above_;
    above_ *= fall_;
    return level;
}

float MusicNote::Oscillate(int k, float phase, float dt) {
    const SynthPatch& p = *p_;
    switch (p.wave) {
        case SynthPatch::Wave::Sine:
            return Dsp::FastSine(phase);
        case SynthPatch::Wave::Triangle:
            return Dsp::Triangle(phase);
        case SynthPatch::Wave::Saw:
            return Dsp::Saw(phase, dt);
        case SynthPatch::Wave::Square:
            return Dsp::Pulse(phase, dt, 0.5f);
        case SynthPatch::Wave::Pulse:
            return Dsp::Pulse(phase, dt, p.pulseWidth);
        case SynthPatch::Wave::Fm: {
            modPhase_[k] = Dsp::Advance(modPhase_[k], dt * p.fmRatio);
            const float bent = phase + index_ * Dsp::FastSine(modPhase_[k]) / Dsp::kTwoPi;
            // The modulated phase can leave [0, 1), which FastSine cannot take; subtracting the
            // floor turns -0.2 into 0.8.
            return Dsp::FastSine(bent - std::floor(bent));
        }
    }
    return 0.0f;
}

bool MusicNote::Render(float* bus, std::size_t frames) {
    const SynthPatch& p = *p_;
    const std::size_t end = std::min(count_, done_ + frames);
    for (float* out = bus; done_ < end; out += 2) {
        // Filter, vibrato and FM depth move slowly enough to be refreshed every 32 frames. Frame 0
        // qualifies, so the filters are set before their first use.
        if ((done_ & 31u) == 0) {
            const float t = static_cast<float>(done_) / rate_;
            const float cutoff =
                p.cutoff * track_ + p.envCutoff * std::exp(-t / std::max(p.cutoffDecay, 1e-3f));
            left_.Set(cutoff, p.resonance, rate_);
            right_.Set(cutoff, p.resonance, rate_);
            float cents = 0.0f;
            if (p.vibratoCents > 0.0f && t > p.vibratoDelay) {
                const float fadeIn = std::min(1.0f, (t - p.vibratoDelay) / 0.3f);
                cents = p.vibratoCents * fadeIn * std::sin(Dsp::kTwoPi * p.vibratoHz * t);
            }
            hzNow_ = hz_ * std::exp2(cents / 1200.0f);
            index_ = p.fmIndex * std::exp(-t / std::max(p.fmDecay, 1e-3f)) + p.fmSustain;
        }
        float l = 0.0f;
        float r = 0.0f;
        for (int k = 0; k < voices_; ++k) {
            const float dt = hzNow_ * ratio_[k] / rate_;
            phase_[k] = Dsp::Advance(phase_[k], dt);
            const float s = Oscillate(k, phase_[k], dt);
            l += s * gainL_[k];
            r += s * gainR_[k];
        }
        if (p.sub > 0.0f) {
            subPhase_ = Dsp::Advance(subPhase_, 0.5f * hzNow_ / rate_);
            const float sub = p.sub * 0.7071f * Dsp::FastSine(subPhase_);
            l += sub;
            r += sub;
        }
        const float env = NextEnvelope() * amp_;
        done_++;
        // The envelope comes after the filter, so the filter's own ringing is also faded to 0 by
        // the end of the release.
        out[0] += left_.Low(l) * env;
        out[1] += right_.Low(r) * env;
    }
    return done_ < count_;
}

}  // namespace arena
