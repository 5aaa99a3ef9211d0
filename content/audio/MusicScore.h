#pragma once

#include <cstddef>
#include <vector>

#include "content/audio/MusicStyle.h"

namespace arena {

// The notes and drum hits of one loop of a MusicStyle, with their places in
// sample frames: chords voiced close together for the pad, bass lines and
// arpeggios from the chord tones, and a melody written from the style's seed
// as a two-bar motif and its answer. Pure data; MusicComposer plays it.
class MusicScore {
public:
    struct Note {
        double start = 0.0;   // frame of the onset
        double length = 0.0;  // frames the note is held (its release comes after)
        float pitch = 60.0f;  // MIDI note
        float velocity = 1.0f;
    };
    enum class Drum { Kick, Snare, Clap, Hat, OpenHat, Crash };
    struct Hit {
        Drum drum = Drum::Kick;
        double start = 0.0;
        float velocity = 1.0f;
    };

    // Writes the score of one loop at sampleRate frames per second.
    static MusicScore Write(const MusicStyle& style, int sampleRate);
    // The loop's length in frames: a whole number of bars, rounded to the frame.
    static std::size_t LoopFrames(const MusicStyle& style, int sampleRate);
    // Bars in the arrangement.
    static int Bars(const MusicStyle& style);

    std::size_t loopFrames = 0;
    double stepFrames = 0.0;  // one sixteenth note
    std::vector<Note> pad, bass, arp, lead;
    std::vector<Hit> hits;

private:
    struct Writer;
};

}  // namespace arena
