#pragma once

#include <vector>

#include "content/audio/MusicStyle.h"

namespace arena {

// The five match tracks, each with its own tempo, key and band. A track is a
// MusicStyle: MusicComposer renders it. Each loops after a minute or more.
class MusicTracks {
public:
    // D major, 124 BPM: bright plucked arpeggios and a square lead over four-to-the-floor.
    static MusicStyle BrightArcade();
    // A minor, 100 BPM: a driving octave bass, a wide pad and a echoing arpeggio at night.
    static MusicStyle NightDrive();
    // F major, 116 BPM, swung: a marimba-like bell, a bouncing bass and claps.
    static MusicStyle CandyBounce();
    // E dorian, 88 BPM, half-time: glassy bells and a breathy lead in a large room.
    static MusicStyle CrystalCaves();
    // G minor, 150 BPM: a rolling bass, broken beats and a wide unison lead.
    static MusicStyle TurboRush();

    // All five, in the order of the music list.
    static std::vector<MusicStyle> All();
};

}  // namespace arena
