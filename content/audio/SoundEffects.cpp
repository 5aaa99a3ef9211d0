/*
 * Synthesises the short mono effects from oscillators, filtered noise and decaying envelopes.
 * Synthesise looks up the recipe for an id, hands it a zeroed buffer of the clip's full length,
 * and then fades and levels what comes back. Recipes therefore care only about the balance between
 * their own layers, not about final loudness. AddBell and AddPop mix into the buffer, while some
 * recipes overwrite it, so within a recipe the order of the layers matters. Noise seeds are fixed,
 * which makes each effect come out the same every time.
 */
#include "content/audio/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/audio/Dsp.h"
#include "content/audio/Noise.h"
#include "content/audio/SoundLevel.h"
#include "content/audio/Svf.h"
#include "platform/audio/AudioClip.h"

namespace arena {
namespace {

constexpr float kRate = static_cast<float>(SoundEffects::kSampleRate);

float TimeOf(size_t i) {
    return static_cast<float>(i) / kRate;
}

// An exponential glide from one value to another with time constant tau.
float Glide(float from, float to, float t, float tau) {
    return to + (from - to) * std::exp(-t / tau);
}

// A fast attack (time constant a) into an exponential decay (time constant d).
float Strike(float t, float a, float d) {
    return (1.0f - std::exp(-t / a)) * std::exp(-t / d);
}

// A glassy bell note: FM with an inharmonic modulator whose index dies away fast,
// leaving an almost pure tone; starts at t0 seconds.
void AddBell(std::vector<float>& s, float t0, float hz, float decay, float level, float index) {
    // The envelopes are per-sample factors multiplied up in the loop, which avoids calling exp for
    // each one on each sample. With a decay of 0.2 s, body falls to about 0.37 after 0.2 * kRate
    // samples.
    const float dt = hz / kRate;
    const float rise = std::exp(-1.0f / (0.001f * kRate));
    const float fall = std::exp(-1.0f / (decay * kRate));
    const float fade = std::exp(-1.0f / (0.03f * kRate));
    const float flash = std::exp(-1.0f / (0.015f * kRate));
    float carrier = 0.0f;
    float modulator = 0.0f;
    float overtone = 0.0f;
    // Counts down from 1 and is used as 1 - attack, so the note starts from silence without a
    // click.
    float attack = 1.0f;
    float body = 1.0f;
    float bright = index;
    float shimmer = 0.12f;
    for (size_t i = static_cast<size_t>(t0 * kRate); i < s.size(); ++i) {
        carrier = Dsp::Advance(carrier, dt);
        modulator = Dsp::Advance(modulator, 3.5f * dt);
        overtone = Dsp::Advance(overtone, 4.0f * dt);
        // Phases are in cycles but the index is in radians, hence the division. The floor on the
        // next line brings the bent phase back into [0, 1), also from below: -0.1 becomes 0.9.
        const float bent = carrier + bright * Dsp::FastSine(modulator) / Dsp::kTwoPi;
        const float tone =
            Dsp::FastSine(bent - std::floor(bent)) + shimmer * Dsp::FastSine(overtone);
        s[i] += level * (1.0f - attack) * body * tone;
        attack *= rise;
        body *= fall;
        bright *= fade;
        shimmer *= flash;
        if (body < 1e-5f) {
            break;  // below anything the 16-bit clip can hold
        }
    }
}

// A pop: a sine gliding between two pitches with a little second harmonic and a noise tick.
void AddPop(std::vector<float>& s, float fromHz, float toHz, float glide, float decay,
            float harmonic, float tickHz, float tickLevel, std::uint32_t seed) {
    Noise noise(seed);
    Svf tick(tickHz, 0.5f, kRate);
    float phase = 0.0f;
    float phase2 = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        const float hz = Glide(fromHz, toHz, t, glide);
        // Adding up small phase steps keeps the wave continuous while its pitch glides. Computing
        // the sine straight from t and the current hz would bend the pitch wrongly.
        phase = Dsp::Advance(phase, hz / kRate);
        phase2 = Dsp::Advance(phase2, 2.0f * hz / kRate);
        const float tone = Dsp::Sine(phase) + harmonic * Dsp::Sine(phase2);
        s[i] += Strike(t, 0.0015f, decay) * tone +
                tickLevel * std::exp(-t / 0.0025f) * tick.Band(noise.Next());
    }
}

// The fade comes first so that the level is set on the signal with its edges already shaped.
void Finish(std::vector<float>& s) {
    SoundLevel::FadeEdges(s, 1, SoundEffects::kSampleRate, 0.0005f, 0.012f);
    SoundLevel::Normalise(s, 1, SoundEffects::kSampleRate, SoundEffects::kTargetRms);
}

// The pitch rises: after one time constant, 12 ms, it is 1250 - 550 * 0.37, or about 1048 Hz.
// CloseClick glides downwards instead, which sets the two apart.
std::vector<float> SelectClick(std::vector<float> s) {
    AddPop(s, 700.0f, 1250.0f, 0.012f, 0.028f, 0.22f, 3200.0f, 0.25f, 11);
    return s;
}

std::vector<float> CloseClick(std::vector<float> s) {
    AddPop(s, 1050.0f, 560.0f, 0.02f, 0.032f, 0.15f, 2000.0f, 0.2f, 12);
    return s;
}

std::vector<float> GemChime(std::vector<float> s) {
    AddBell(s, 0.0f, Dsp::NoteHz(88.0f), 0.11f, 0.8f, 1.8f);  // E6
    // Starts 60 ms in and adds to the first bell, which is still ringing.
    AddBell(s, 0.06f, Dsp::NoteHz(95.0f), 0.2f, 1.0f, 1.8f);  // B6
    return s;
}

std::vector<float> MagnetSweep(std::vector<float> s) {
    constexpr float kRise = 0.38f;
    Svf filter;
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        // Two octaves up in 0.38 s: 220 Hz at the start, 440 Hz at 0.19 s and 880 Hz at the end,
        // where the min holds it.
        const float hz = 220.0f * std::pow(4.0f, std::min(t / kRise, 1.0f));
        const float dt = hz / kRate;
        phase = Dsp::Advance(phase, dt);
        // Setting the filter only every 16th sample saves work, and the steps are too small to
        // matter. Sample 0 is included, so the filter is set before its first use.
        if (i % 16 == 0) {
            filter.Set(3.0f * hz + 400.0f, 0.3f, kRate);
        }
        const float osc = 0.7f * Dsp::Triangle(phase) + 0.3f * Dsp::Pulse(phase, dt, 0.5f);
        // Swings between 0.2 and 1.0, 18 times a second, so the sound pulses but never drops out.
        const float wobble = 0.6f + 0.4f * std::sin(Dsp::kTwoPi * 18.0f * t);
        const float env =
            (1.0f - std::exp(-t / 0.015f)) * (t < kRise ? 1.0f : std::exp(-(t - kRise) / 0.06f));
        s[i] = filter.Low(osc) * wobble * env;
    }
    // Must follow the loop, which assigns to s[i] and would wipe out a bell added earlier.
    AddBell(s, 0.36f, Dsp::NoteHz(93.0f), 0.09f, 0.5f, 1.2f);  // A6
    return s;
}

std::vector<float> FallBoom(std::vector<float> s) {
    Noise noise(21);
    Svf rumble;
    Svf debris(1800.0f, 0.6f, kRate);
    // Dividing by tanh(1.8), about 0.95, brings a full-scale sine back to a peak of 1 after
    // saturation.
    const float drive = std::tanh(1.8f);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        // The thump is saturated so its harmonics carry on small speakers that cannot play 40 Hz.
        phase = Dsp::Advance(phase, Glide(120.0f, 38.0f, t, 0.09f) / kRate);
        const float thump = std::tanh(1.8f * Dsp::Sine(phase) * Strike(t, 0.002f, 0.32f)) / drive;
        if (i % 16 == 0) {
            // The cutoff drops from 5000 Hz towards 300 Hz, passing about 2030 Hz at 0.12 s, so
            // the crash darkens as it fades.
            rumble.Set(300.0f + 4700.0f * std::exp(-t / 0.12f), 0.1f, kRate);
        }
        // Two decays whose weights add up to 1: most of the noise goes quickly, and a quiet 15
        // percent lingers as the tail.
        const float crashEnv = (1.0f - std::exp(-t / 0.002f)) *
                               (0.85f * std::exp(-t / 0.16f) + 0.15f * std::exp(-t / 0.55f));
        const float crash = rumble.Low(noise.Next()) * crashEnv;
        // Sparse grains of debris, thinning out as the blast dies.
        const float grain = noise.Unit() < 0.004f * std::exp(-t / 0.25f) ? noise.Next() : 0.0f;
        // The debris filter is fed on each sample, zeros included, so a single grain goes on
        // ringing after it has struck.
        s[i] = 0.9f * thump + 0.6f * crash + 0.5f * debris.Band(grain * 8.0f);
    }
    return s;
}

std::vector<float> PowerUpArpeggio(std::vector<float> s) {
    const float notes[] = {72.0f, 76.0f, 79.0f, 84.0f};  // C5 E5 G5 C6
    for (int n = 0; n < 4; ++n) {
        // The notes start at 0, 0.06, 0.12 and 0.18 s and overlap. Only the last one rings long
        // and gets vibrato.
        const float t0 = 0.06f * static_cast<float>(n);
        const bool last = n == 3;
        Svf soften(5000.0f, 0.1f, kRate);
        float phase = 0.0f;
        const float decay = last ? 0.28f : 0.08f;
        // After ten decays a note is down to about 0.00005 of its level, so stopping there is
        // inaudible. The min keeps the loop inside the buffer.
        const size_t end = std::min(s.size(), static_cast<size_t>((t0 + 10.0f * decay) * kRate));
        for (size_t i = static_cast<size_t>(t0 * kRate); i < end; ++i) {
            const float t = TimeOf(i) - t0;
            // The vibrato's sine starts from zero at 50 ms, so the pitch moves off without a jump.
            // It reaches 0.15 of a semitone either way.
            const float vibrato =
                last && t > 0.05f ? 0.15f * std::sin(Dsp::kTwoPi * 6.0f * (t - 0.05f)) : 0.0f;
            const float hz = Dsp::NoteHz(notes[n] + vibrato);
            const float dt = hz / kRate;
            phase = Dsp::Advance(phase, dt);
            const float tone =
                0.5f * soften.Low(Dsp::Pulse(phase, dt, 0.25f)) + 0.2f * Dsp::Sine(2.0f * phase);
            s[i] += tone * Strike(t, 0.002f, decay);
        }
    }
    float phase = 0.0f;
    // This sweep from 300 to 1200 Hz runs for 0.25 s without checking s.size(), so the clip must
    // be at least that long. The half-sine level is zero at both ends, which avoids clicks.
    for (size_t i = 0; i < static_cast<size_t>(0.25f * kRate); ++i) {
        const float t = TimeOf(i);
        phase = Dsp::Advance(phase, 300.0f * std::pow(4.0f, t / 0.25f) / kRate);
        s[i] += 0.25f * std::sin(3.14159265f * t / 0.25f) * Dsp::Sine(phase);
    }
    return s;
}

std::vector<float> TileSinkBloop(std::vector<float> s) {
    Noise noise(31);
    Svf muffle(700.0f, 0.0f, kRate);
    float phase = 0.0f;
    float phase2 = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = TimeOf(i);
        // Falls from 250 Hz towards 110 Hz and is near 162 Hz after 70 ms; the drop gives the
        // sinking feel.
        const float hz = Glide(250.0f, 110.0f, t, 0.07f);
        phase = Dsp::Advance(phase, hz / kRate);
        phase2 = Dsp::Advance(phase2, 2.0f * hz / kRate);
        const float tone = Dsp::Sine(phase) + 0.25f * Dsp::Triangle(phase2);
        s[i] = tone * Strike(t, 0.003f, 0.075f) +
               0.35f * std::exp(-t / 0.02f) * muffle.Low(noise.Next());
    }
    return s;
}

struct Recipe {
    const char* name;
    float seconds;
    std::vector<float> (*make)(std::vector<float>);
};

// Indexed by the id's number, so rows must stay in the order of SoundEffects::Id. A missing row
// would compile but leave a null name and a null make.
const Recipe kRecipes[SoundEffects::kCount] = {
    {"SelectClick", 0.12f, SelectClick},
    {"CloseClick", 0.13f, CloseClick},
    {"GemChime", 0.5f, GemChime},
    {"MagnetSweep", 0.55f, MagnetSweep},
    {"FallBoom", 1.1f, FallBoom},
    {"PowerUpArpeggio", 0.75f, PowerUpArpeggio},
    {"TileSinkBloop", 0.32f, TileSinkBloop},
};

const Recipe& RecipeOf(SoundEffects::Id id) {
    return kRecipes[static_cast<int>(id)];
}

}  // namespace

const char* SoundEffects::Name(Id id) {
    return RecipeOf(id).name;
}

// The bank declares a clip's length from this and Synthesise sizes its buffer from it, so the two
// agree. A fraction of a frame is dropped.
std::size_t SoundEffects::Frames(Id id) {
    return static_cast<std::size_t>(RecipeOf(id).seconds * kRate);
}

std::vector<float> SoundEffects::Synthesise(Id id) {
    std::vector<float> s = RecipeOf(id).make(std::vector<float>(Frames(id), 0.0f));
    Finish(s);
    return s;
}

std::shared_ptr<const AudioClip> SoundEffects::Make(Id id) {
    return AudioClip::Create(Name(id), Synthesise(id), 1, kSampleRate);
}

}  // namespace arena
