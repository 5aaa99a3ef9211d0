#include "content/audio/MusicComposer.h"

#include <algorithm>
#include <cmath>

#include "content/audio/DrumSynth.h"
#include "content/audio/Dsp.h"
#include "content/audio/EchoDelay.h"
#include "content/audio/Noise.h"
#include "content/audio/Reverb.h"
#include "content/audio/SoundLevel.h"
#include "content/audio/Svf.h"

namespace arena {
namespace {

constexpr float kRate = static_cast<float>(MusicComposer::kSampleRate);
constexpr int kMaxUnison = 8;

// The stereo mix and the two effect sends, over the loop plus its tail.
struct Mix {
    std::vector<float> master;  // interleaved stereo
    std::vector<float> reverb;  // mono send
    std::vector<float> echo;    // mono send
    std::vector<float> bus;     // interleaved stereo, one instrument at a time
    std::vector<float> duck;    // 0 to 1: how hard the kick presses at each frame
    size_t frames = 0;
};

float Held(const SynthPatch& p, float t) {
    const float attack = std::max(p.attack, 0.001f);
    if (t < attack) {
        return t / attack;
    }
    return p.sustain +
           (1.0f - p.sustain) * std::exp(-(t - attack) / std::max(p.decay / 3.0f, 1e-4f));
}

// Attack, decay to the sustain level while held, then a release that reaches exactly 0.
// Stepped one frame at a time, as the note is rendered.
class Envelope {
public:
    Envelope(const SynthPatch& p, float gateSeconds)
        : p_(p),
          attackFrames_(std::max(p.attack, 0.001f) * kRate),
          gateFrames_(gateSeconds * kRate),
          releaseFrames_(std::max(p.release, 0.005f) * kRate),
          fall_(std::exp(-1.0f / (std::max(p.decay / 3.0f, 1e-4f) * kRate))),
          atGate_(Held(p, gateSeconds)) {}

    float Next() {
        const float n = static_cast<float>(frame_++);
        if (n >= gateFrames_) {
            const float x = (n - gateFrames_) / releaseFrames_;
            return x >= 1.0f ? 0.0f : atGate_ * (1.0f - x) * (1.0f - x);
        }
        if (n < attackFrames_) {
            return n / attackFrames_;
        }
        const float level = p_.sustain + (1.0f - p_.sustain) * above_;
        above_ *= fall_;
        return level;
    }

private:
    const SynthPatch& p_;
    float attackFrames_;
    float gateFrames_;
    float releaseFrames_;
    float fall_;
    float atGate_;
    float above_ = 1.0f;  // share of the way from the sustain level up to the peak
    long frame_ = 0;
};

float Oscillate(const SynthPatch& p, float phase, float dt, float& modPhase, float index) {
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
            modPhase = Dsp::Advance(modPhase, dt * p.fmRatio);
            float bent = phase + index * Dsp::FastSine(modPhase) / Dsp::kTwoPi;
            return Dsp::FastSine(bent - std::floor(bent));
        }
    }
    return 0.0f;
}

// One note of an instrument, added into the bus.
void PlayNote(const SynthPatch& p, const MusicScore::Note& note, std::uint32_t seed, Mix& mix) {
    const auto start = static_cast<size_t>(std::llround(note.start));
    if (start >= mix.frames) {
        return;
    }
    const float gate = static_cast<float>(note.length) / kRate;
    const size_t count = std::min(
        mix.frames - start, static_cast<size_t>((gate + std::max(p.release, 0.005f)) * kRate) + 1);
    const float hz = Dsp::NoteHz(note.pitch);
    const int voices = std::clamp(p.unison, 1, kMaxUnison);

    float phase[kMaxUnison];
    float modPhase[kMaxUnison];
    float ratio[kMaxUnison];
    float gainL[kMaxUnison];
    float gainR[kMaxUnison];
    Noise dice(seed);
    for (int k = 0; k < voices; ++k) {
        const float spread =
            voices == 1 ? 0.0f
                        : -1.0f + 2.0f * static_cast<float>(k) / static_cast<float>(voices - 1);
        ratio[k] = std::exp2(spread * p.detune * 0.5f / 1200.0f);
        // A lone oscillator starts at phase 0 so the note begins from silence; a unison
        // stack starts scattered, as free-running oscillators would be.
        phase[k] = voices == 1 ? 0.0f : dice.Unit();
        modPhase[k] = 0.0f;
        const float pan = std::clamp(p.pan + spread * p.width, -1.0f, 1.0f);
        const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
        const float norm = 1.0f / std::sqrt(static_cast<float>(voices));
        gainL[k] = std::cos(angle) * norm;
        gainR[k] = std::sin(angle) * norm;
    }
    const float track = p.keyTrack > 0.0f ? std::pow(hz / 261.63f, p.keyTrack) : 1.0f;
    const float amp = note.velocity * p.gain;
    Svf left;
    Svf right;
    float subPhase = 0.0f;
    float hzNow = hz;
    float index = p.fmIndex;
    Envelope envelope(p, gate);
    for (size_t n = 0; n < count; ++n) {
        const float t = static_cast<float>(n) / kRate;
        if ((n & 31u) == 0) {
            const float cutoff =
                p.cutoff * track + p.envCutoff * std::exp(-t / std::max(p.cutoffDecay, 1e-3f));
            left.Set(cutoff, p.resonance, kRate);
            right.Set(cutoff, p.resonance, kRate);
            float cents = 0.0f;
            if (p.vibratoCents > 0.0f && t > p.vibratoDelay) {
                const float fadeIn = std::min(1.0f, (t - p.vibratoDelay) / 0.3f);
                cents = p.vibratoCents * fadeIn * std::sin(Dsp::kTwoPi * p.vibratoHz * t);
            }
            hzNow = hz * std::exp2(cents / 1200.0f);
            index = p.fmIndex * std::exp(-t / std::max(p.fmDecay, 1e-3f)) + p.fmSustain;
        }
        float l = 0.0f;
        float r = 0.0f;
        for (int k = 0; k < voices; ++k) {
            const float dt = hzNow * ratio[k] / kRate;
            phase[k] = Dsp::Advance(phase[k], dt);
            const float s = Oscillate(p, phase[k], dt, modPhase[k], index);
            l += s * gainL[k];
            r += s * gainR[k];
        }
        if (p.sub > 0.0f) {
            subPhase = Dsp::Advance(subPhase, 0.5f * hzNow / kRate);
            const float sub = p.sub * 0.7071f * Dsp::FastSine(subPhase);
            l += sub;
            r += sub;
        }
        const float env = envelope.Next() * amp;
        mix.bus[2 * (start + n)] += left.Low(l) * env;
        mix.bus[2 * (start + n) + 1] += right.Low(r) * env;
    }
}

// The kick's press on the other instruments: a quick dip after each kick, back in about
// a quarter of a second. Kicks are counted a loop early and late too, so the dip is
// the same on both sides of the loop point.
void PressOfKicks(const MusicScore& score, Mix& mix) {
    mix.duck.assign(mix.frames, 0.0f);
    const auto loop = static_cast<double>(score.loopFrames);
    const auto length = static_cast<size_t>(0.4f * kRate);
    for (const MusicScore::Hit& hit : score.hits) {
        if (hit.drum != MusicScore::Drum::Kick) {
            continue;
        }
        for (double shift : {-loop, 0.0, loop}) {
            const double at = hit.start + shift;
            for (size_t n = 0; n < length; ++n) {
                const double frame = at + static_cast<double>(n);
                if (frame < 0.0 || frame >= static_cast<double>(mix.frames)) {
                    continue;
                }
                const float t = static_cast<float>(n) / kRate;
                const float press =
                    hit.velocity * std::min(1.0f, t / 0.004f) * std::exp(-t / 0.09f);
                float& d = mix.duck[static_cast<size_t>(frame)];
                d = std::max(d, press);
            }
        }
    }
}

// Renders one instrument's notes and mixes the bus into the master and the sends.
void Perform(const SynthPatch& patch, const std::vector<MusicScore::Note>& notes,
             std::uint32_t seed, Mix& mix) {
    std::fill(mix.bus.begin(), mix.bus.end(), 0.0f);
    for (size_t i = 0; i < notes.size(); ++i) {
        PlayNote(patch, notes[i], seed + static_cast<std::uint32_t>(i) * 7919u, mix);
    }
    for (size_t n = 0; n < mix.frames; ++n) {
        const float g = 1.0f - patch.duck * mix.duck[n];
        const float l = mix.bus[2 * n] * g;
        const float r = mix.bus[2 * n + 1] * g;
        mix.master[2 * n] += l;
        mix.master[2 * n + 1] += r;
        const float mono = 0.5f * (l + r);
        mix.reverb[n] += mono * patch.reverb;
        mix.echo[n] += mono * patch.echo;
    }
}

void PlayDrums(const MusicStyle::Drums& kit, const MusicScore& score, Mix& mix) {
    const DrumSynth drums(kit, MusicComposer::kSampleRate);
    for (const MusicScore::Hit& hit : score.hits) {
        float gain = kit.hatGain;
        float pan = 0.25f;
        float send = kit.reverb * 0.3f;
        switch (hit.drum) {
            case MusicScore::Drum::Kick:
                gain = kit.kickGain;
                pan = 0.0f;
                send = 0.0f;
                break;
            case MusicScore::Drum::Snare:
                gain = kit.snareGain;
                pan = 0.0f;
                send = kit.reverb;
                break;
            case MusicScore::Drum::Clap:
                gain = kit.clapGain;
                pan = -0.05f;
                send = kit.reverb;
                break;
            case MusicScore::Drum::Crash:
                gain = kit.crashGain;
                pan = -0.3f;
                send = kit.reverb;
                break;
            case MusicScore::Drum::Hat:
            case MusicScore::Drum::OpenHat:
                break;
        }
        const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
        const float gl = std::cos(angle) * 1.4142f * gain * hit.velocity;
        const float gr = std::sin(angle) * 1.4142f * gain * hit.velocity;
        const std::vector<float>& sample = drums.Sample(hit.drum);
        const auto start = static_cast<size_t>(std::llround(hit.start));
        for (size_t i = 0; i < sample.size() && start + i < mix.frames; ++i) {
            mix.master[2 * (start + i)] += sample[i] * gl;
            mix.master[2 * (start + i) + 1] += sample[i] * gr;
            mix.reverb[start + i] += sample[i] * gain * hit.velocity * send;
        }
    }
}

void AddEffects(const MusicStyle& style, const MusicScore& score, Mix& mix) {
    EchoDelay echo(MusicComposer::kSampleRate,
                   static_cast<float>(style.echoSteps * score.stepFrames) / kRate,
                   style.echoFeedback);
    Reverb reverb(MusicComposer::kSampleRate, style.reverbRoom, style.reverbDamp);
    for (size_t n = 0; n < mix.frames; ++n) {
        float el = 0.0f;
        float er = 0.0f;
        echo.Process(mix.echo[n], el, er);
        mix.master[2 * n] += el;
        mix.master[2 * n + 1] += er;
        float rl = 0.0f;
        float rr = 0.0f;
        reverb.Process(mix.reverb[n] + 0.25f * (el + er), rl, rr);
        mix.master[2 * n] += style.reverbReturn * rl;
        mix.master[2 * n + 1] += style.reverbReturn * rr;
    }
}

// Folds what rings past the loop's end onto its start and cuts the tail off.
void WrapTail(size_t loopFrames, Mix& mix) {
    const size_t tail = mix.frames - loopFrames;
    const size_t fade = std::min(tail, static_cast<size_t>(0.5f * kRate));
    for (size_t i = 0; i < tail && i < loopFrames; ++i) {
        float g = 1.0f;
        if (i >= tail - fade) {
            g = static_cast<float>(tail - i) /
                static_cast<float>(fade);  // what is left at the very end is tiny
        }
        mix.master[2 * i] += g * mix.master[2 * (loopFrames + i)];
        mix.master[2 * i + 1] += g * mix.master[2 * (loopFrames + i) + 1];
    }
    mix.master.resize(2 * loopFrames);
}

}  // namespace

std::size_t MusicComposer::LoopFrames(const MusicStyle& style) {
    return MusicScore::LoopFrames(style, kSampleRate);
}

std::vector<float> MusicComposer::Render(const MusicStyle& style) {
    const MusicScore score = MusicScore::Write(style, kSampleRate);
    if (score.loopFrames == 0) {
        return {};
    }
    Mix mix;
    mix.frames = score.loopFrames + static_cast<size_t>(kTailSeconds * kRate);
    mix.master.assign(2 * mix.frames, 0.0f);
    mix.bus.assign(2 * mix.frames, 0.0f);
    mix.reverb.assign(mix.frames, 0.0f);
    mix.echo.assign(mix.frames, 0.0f);
    PressOfKicks(score, mix);

    Perform(style.pad, score.pad, style.seed * 31u + 1u, mix);
    Perform(style.bass, score.bass, style.seed * 31u + 2u, mix);
    Perform(style.arp, score.arp, style.seed * 31u + 3u, mix);
    Perform(style.lead, score.lead, style.seed * 31u + 4u, mix);
    mix.bus = std::vector<float>();  // the largest buffer, no longer needed
    PlayDrums(style.drums, score, mix);
    AddEffects(style, score, mix);
    WrapTail(score.loopFrames, mix);

    std::vector<float> out = std::move(mix.master);
    const float rms = SoundLevel::Rms(out);
    const float gain = rms > 1e-9f ? kTargetRms / rms : 1.0f;
    for (float& s : out) {
        s = 0.95f * Dsp::SoftLimit(s * gain / 0.95f, 0.8f);
    }
    return out;
}

}  // namespace arena
