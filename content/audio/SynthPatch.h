#pragma once

namespace arena {

// The sound of one synthesised instrument: oscillator, envelope, filter,
// vibrato, and how much of it goes to the mix, the reverb and the echo.
// Times are seconds, frequencies Hz, pitches cents.
struct SynthPatch {
    enum class Wave { Sine, Triangle, Saw, Square, Pulse, Fm };

    Wave wave = Wave::Saw;
    int unison = 1;           // oscillators per note
    float detune = 0.0f;      // cents between the outermost unison oscillators
    float width = 0.0f;       // stereo spread of the unison oscillators, 0 to 1
    float pulseWidth = 0.5f;  // duty cycle of Pulse
    float sub = 0.0f;         // level of a sine an octave below
    float fmRatio = 2.0f;     // Fm: modulator frequency over carrier frequency
    float fmIndex = 0.0f;     // Fm: modulation index at the note's start
    float fmDecay = 0.2f;     // Fm: time constant of the index's fall
    float fmSustain = 0.0f;   // Fm: index left after the fall

    float attack = 0.005f;  // linear rise
    float decay = 0.2f;     // fall towards the sustain level
    float sustain = 0.7f;   // level held while the note is down, 0 to 1
    float release = 0.1f;   // fall to silence after the note ends

    float cutoff = 2000.0f;    // low-pass cutoff at rest
    float envCutoff = 0.0f;    // extra cutoff at the note's start, falling away
    float cutoffDecay = 0.2f;  // time constant of that fall
    float resonance = 0.1f;    // 0 to 0.95
    float keyTrack = 0.0f;     // 1 = the cutoff follows the pitch fully

    float vibratoCents = 0.0f;  // depth, reached vibratoDelay after the note starts
    float vibratoHz = 5.0f;
    float vibratoDelay = 0.2f;

    float gain = 1.0f;    // level in the mix
    float pan = 0.0f;     // -1 left to 1 right
    float reverb = 0.0f;  // send to the reverb
    float echo = 0.0f;    // send to the tempo echo
    float duck = 0.0f;    // how far the kick pushes it down, 0 to 1
};

}  // namespace arena
