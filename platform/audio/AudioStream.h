#pragma once

#include <cstddef>
#include <cstdint>

namespace arena {

// Samples made as they play, for sounds too long to keep whole (the music).
// A stream runs on for ever from its start, repeating its loop by itself, so
// a looping sound never jumps; whoever plays it decides where to stop.
// Read is called by one thread at a time, not necessarily the same one.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Writes the next frames (interleaved 16-bit, the clip's channel count) into out.
    virtual void Read(std::int16_t* out, std::size_t frames) = 0;
    // Whether Read has the next frames at hand: a stream made elsewhere (the browser's sound
    // worker) may not have them yet, and its player waits instead of reading silence.
    virtual bool Ready(std::size_t frames) const {
        (void)frames;
        return true;
    }
};

}  // namespace arena
