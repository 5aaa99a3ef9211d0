#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioStream.h"

namespace arena {

// A track's music made by the page's sound worker instead of on the frames: the worker runs the
// same stream of the same track and posts its samples a chunk at a time, ahead of what plays, and
// the frame only copies them out. The page asks for more as it takes them, never for more than
// it has room for.
class WebMusicStream : public AudioStream {
public:
    static constexpr std::size_t kChunkFrames = 1024;
    static constexpr std::size_t kRoomChunks = 64;  // about a second and a half

    // The worker's stream of a track, or null where there is no worker (under node, or before
    // it has started): the frame then makes the music itself.
    static std::unique_ptr<AudioStream> Open(std::size_t track);
    // From the worker: interleaved stereo samples of stream id.
    static void Deliver(int id, const std::int16_t* samples, std::size_t count);

    WebMusicStream(const WebMusicStream&) = delete;
    WebMusicStream& operator=(const WebMusicStream&) = delete;
    ~WebMusicStream() override;

    bool Ready(std::size_t frames) const override;
    void Read(std::int16_t* out, std::size_t frames) override;

private:
    explicit WebMusicStream(int id);
    void Take(const std::int16_t* samples, std::size_t count);
    void AskAhead();

    const int id_;
    std::vector<std::int16_t> ring_;
    std::size_t read_ = 0;       // samples read, since the start
    std::size_t delivered_ = 0;  // samples delivered
    std::size_t asked_ = 0;      // samples asked of the worker (delivered or on the way)
};

}  // namespace arena
