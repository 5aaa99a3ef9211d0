#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/audio/SynthPatch.h"

namespace arena {

// Everything that makes one music track: tempo, key, chords, arrangement,
// rhythms and instruments. MusicComposer turns it into sound; the five tracks
// of the game are in MusicTracks. Step patterns are strings of 16 steps per
// bar (sixteenth notes): 'x' a strong hit, 'o' a soft one, '.' nothing.
struct MusicStyle {
    // Which instruments play in a section.
    enum Part : unsigned {
        kPad = 1u << 0,
        kBass = 1u << 1,
        kKick = 1u << 2,
        kSnare = 1u << 3,  // snare and clap
        kHats = 1u << 4,
        kArp = 1u << 5,
        kLead = 1u << 6,
        kFill = 1u << 7,  // a snare roll closes the section
    };
    struct Section {
        int bars = 4;
        unsigned parts = 0;
    };
    struct Drums {
        float kickFromHz = 150.0f;  // the kick's pitch falls from here...
        float kickToHz = 48.0f;     // ...to here
        float kickDecay = 0.22f;
        float kickClick = 0.4f;  // level of the beater's click
        float snareToneHz = 190.0f;
        float snareNoiseHz = 1800.0f;
        float snareDecay = 0.15f;
        float hatHz = 8000.0f;
        float hatDecay = 0.04f;
        float openHatDecay = 0.22f;
        float kickGain = 0.35f;
        float snareGain = 0.7f;
        float clapGain = 0.6f;
        float hatGain = 0.22f;
        float crashGain = 0.22f;
        float reverb = 0.15f;  // send of snare, clap and crash
    };

    std::string name;
    float bpm = 120.0f;
    int tonic = 60;                                  // MIDI note of the key's first degree
    std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};  // semitones of the seven degrees
    std::vector<int> chords;        // per bar, cycled: the degree of the chord's root
    bool sevenths = false;          // the pad adds the chord's seventh
    float swing = 0.0f;             // off-beat sixteenths are late by this share of a step
    std::vector<Section> sections;  // the arrangement; the loop is their bars in total

    std::string kick, snare, clap, hat, openHat;
    std::string bassLine;       // 'R' root, '3' third, '5' fifth, 'O' octave, '-' hold, '.' rest
    std::string arpRhythm;      // 'x' a note of the arpeggio
    std::vector<int> arpOrder;  // indices into the chord's tones over three octaves
    std::string leadRhythm;     // 32 steps (two bars): 'x' a note, '-' hold it, '.' rest

    int bassLow = 36;  // lowest note of the bass roots
    int padLow = 53;   // lowest note of the pad voicings
    int arpLow = 67;   // lowest note of the arpeggio
    int leadLow = 72;  // bottom of the melody's range (an octave and a fifth)

    SynthPatch bass, pad, arp, lead;
    Drums drums;

    float reverbRoom = 0.8f;    // 0 to 1: length of the reverb tail
    float reverbDamp = 0.3f;    // 0 to 1: how fast its highs die
    float reverbReturn = 0.3f;  // level of the reverb in the mix
    int echoSteps = 3;          // echo time in sixteenths
    float echoFeedback = 0.35f;
    std::uint32_t seed = 1;  // the melody's dice
};

}  // namespace arena
