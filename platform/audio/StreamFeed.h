#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Threads.h"

namespace arena {

class AudioStream;

// A streamed voice's samples between the maker and the device: a small ring
// of chunks that one side fills from the stream (the sound worker thread, or
// the frame in a build without threads) and the other hands to the device in
// order and gives back once played. About a second is made ahead, so the
// frame never waits for music and a slow moment of the worker goes unheard:
// in chunks of a tenth of a second where the worker makes them, and of a
// thirtieth where the frame does (no threads), so no frame makes much.
class StreamFeed {
public:
    static constexpr std::size_t kChunkFrames = Threads::kAvailable ? 4096 : 1024;
    static constexpr std::size_t kChunks = Threads::kAvailable ? 8 : 32;

    struct Chunk {
        std::vector<std::int16_t> pcm;  // interleaved, frames * channels samples
        std::size_t frames = 0;
    };

    // loopFrames is where a stream that stops looping ends (its clip's length).
    StreamFeed(std::unique_ptr<AudioStream> stream, int channels, std::size_t loopFrames);
    StreamFeed(const StreamFeed&) = delete;
    StreamFeed& operator=(const StreamFeed&) = delete;
    ~StreamFeed();

    // Maker side: makes one chunk into a free place of the ring; false when the ring is full,
    // the stream has ended or has not the frames at hand yet. Safe to call from any thread;
    // makers take turns.
    bool Make();

    // Device side, one thread. The next made chunk in playing order (null when none is made
    // yet); it stays valid until given back.
    const Chunk* Take();
    // The oldest taken chunk has been played: its place is free again.
    void GiveBack();
    // Every taken chunk not given back is to be taken again (a new device replays them).
    void Retake();
    // Frames of the chunks given back so far: where the device's queue begins.
    std::size_t PlayedFrames() const { return playedFrames_; }
    // Chunks taken so far: the ring place of the next one taken is Taken() % kChunks.
    std::size_t Taken() const { return taken_; }
    // Chunks taken and not yet given back.
    std::size_t Outstanding() const { return taken_ - givenBack_; }

    // Whether the stream runs on past its loop; when not, it ends at the end of the loop it is in.
    void SetLoop(bool loop) { loop_.store(loop); }
    // True once everything the stream will make has been taken and given back.
    bool Finished() const;

private:
    std::unique_ptr<AudioStream> stream_;
    const int channels_;
    const std::size_t loopFrames_;
    std::array<Chunk, kChunks> chunks_;
    std::mutex making_;
    std::size_t madeFrames_ = 0;  // stream position, touched only while making_ is held
    std::atomic<bool> loop_{true};
    std::atomic<bool> ended_{false};
    std::atomic<std::size_t> made_{0};
    std::atomic<std::size_t> givenBackShared_{0};
    std::size_t taken_ = 0;
    std::size_t givenBack_ = 0;
    std::size_t playedFrames_ = 0;
};

}  // namespace arena
