#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "content/audio/MusicScore.h"
#include "content/audio/MusicStyle.h"

namespace arena {

class AudioClip;

// Plays a MusicStyle's score on synthesised instruments into one seamless
// loop of stereo music. The loop ends on a bar line; everything still ringing
// there (releases, echoes, the reverb's tail) is rendered past the end and
// folded back onto the start, so the last sample flows into the first.
class MusicComposer {
public:
    static constexpr int kSampleRate = 32000;    // music needs no more on the speakers it plays on
    static constexpr float kTailSeconds = 4.0f;  // how long past the loop's end the ringing is kept
    static constexpr float kTargetRms = 0.13f;   // the level of every track over its whole loop

    // The track's length in frames, known before it is rendered.
    static std::size_t LoopFrames(const MusicStyle& style);
    // The whole loop, interleaved stereo floats, LoopFrames(style) frames.
    static std::vector<float> Render(const MusicStyle& style);
};

}  // namespace arena
