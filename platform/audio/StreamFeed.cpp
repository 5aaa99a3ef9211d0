/*
 * Passes a stream's samples from maker to device through a ring of chunks, using counters that
 * only grow and are reduced modulo kChunks to find a place. Make publishes a chunk by raising
 * made_, Take hands it out, and GiveBack frees its place through givenBackShared_. Makers share a
 * mutex; the device side takes no lock.
 */
#include "platform/audio/StreamFeed.h"

#include <algorithm>

#include "platform/audio/AudioStream.h"

namespace arena {

StreamFeed::StreamFeed(std::unique_ptr<AudioStream> stream, int channels, std::size_t loopFrames)
    : stream_(std::move(stream)), channels_(channels), loopFrames_(loopFrames) {
    for (Chunk& chunk : chunks_) {
        chunk.pcm.resize(kChunkFrames * static_cast<std::size_t>(channels_));
    }
    // An ended feed makes Make return early, which also keeps it from dividing by a zero loop
    // length.
    if (stream_ == nullptr || loopFrames_ == 0) {
        ended_.store(true);
    }
}

StreamFeed::~StreamFeed() = default;

bool StreamFeed::Make() {
    const std::lock_guard<std::mutex> lock(making_);
    const std::size_t made = made_.load(std::memory_order_relaxed);
    if (ended_.load() || made - givenBackShared_.load(std::memory_order_acquire) >= kChunks) {
        return false;
    }
    std::size_t frames = kChunkFrames;
    if (!loop_.load()) {
        // Without a loop the stream stops at the end of the pass it is in.
        const std::size_t intoLoop = madeFrames_ % loopFrames_;
        // With a loop of 10000 frames and 8192 made, a 4096-frame chunk is cut to 1808.
        frames = std::min(frames, loopFrames_ - intoLoop);
    }
    if (!stream_->Ready(frames)) {
        return false;
    }
    Chunk& chunk = chunks_[made % kChunks];
    stream_->Read(chunk.pcm.data(), frames);
    chunk.frames = frames;
    madeFrames_ += frames;
    if (!loop_.load() && madeFrames_ % loopFrames_ == 0) {
        ended_.store(true);
    }
    // The release store comes after the samples are written, so a Take that sees the new count
    // also sees the whole chunk.
    made_.store(made + 1, std::memory_order_release);
    return true;
}

const StreamFeed::Chunk* StreamFeed::Take() {
    if (taken_ >= made_.load(std::memory_order_acquire)) {
        return nullptr;
    }
    return &chunks_[taken_++ % kChunks];
}

void StreamFeed::GiveBack() {
    if (givenBack_ >= taken_) {
        return;
    }
    playedFrames_ += chunks_[givenBack_ % kChunks].frames;
    givenBack_++;
    givenBackShared_.store(givenBack_, std::memory_order_release);
}

// With 5 taken and 3 given back, chunks 3 and 4 are handed out again. Their samples are intact,
// because makers reuse only places given back.
void StreamFeed::Retake() {
    taken_ = givenBack_;
}

bool StreamFeed::Finished() const {
    return ended_.load() && givenBack_ == made_.load(std::memory_order_acquire);
}

}  // namespace arena
