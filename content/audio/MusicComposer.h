#pragma once

#include <cstddef>

#include "content/audio/MusicStyle.h"

namespace arena {

// The music's common measures: the rate it is made at, the length of a
// track's loop, and the gain that brings a track to the game's music level.
// The music itself is made as it plays, by a MusicStream.
class MusicComposer {
public:
    static constexpr int kSampleRate = 32000;    // music needs no more on the speakers it plays on
    static constexpr float kTailSeconds = 4.0f;  // how long the ringing after a loop is counted
    static constexpr float kTargetRms = 0.13f;   // the level of every track over its whole loop

    // The track's length in frames: a whole number of bars.
    static std::size_t LoopFrames(const MusicStyle& style);
    // The gain that gives the track kTargetRms over a loop as heard once the music loops (what
    // rings past the loop's end sounding over its start). Plays the whole loop once to
    // measure it, about half a second's work, keeping only four seconds of it.
    static float Gain(const MusicStyle& style);
};

}  // namespace arena
