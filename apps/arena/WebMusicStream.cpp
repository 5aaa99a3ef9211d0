#include "apps/arena/WebMusicStream.h"

#include <algorithm>
#include <utility>

#include <emscripten.h>

#include "platform/core/Log.h"

namespace arena {
namespace {

constexpr std::size_t kChannels = 2;

// Asks the page's sound worker to open a stream of the track; 0 where the page has no worker.
EM_JS(int, arena_web_music_open, (int id, int track), {
    var worker = Module['arenaSoundWorker'];
    if (!worker) return 0;
    worker.postMessage({music: id, track: track});
    return 1;
});

EM_JS(void, arena_web_music_ask, (int id, int chunks), {
    var worker = Module['arenaSoundWorker'];
    if (worker) worker.postMessage({music: id, chunks: chunks});
});

EM_JS(void, arena_web_music_close, (int id), {
    var worker = Module['arenaSoundWorker'];
    if (worker) worker.postMessage({music: id, close: true});
});

std::vector<std::pair<int, WebMusicStream*>>& Open() {
    static std::vector<std::pair<int, WebMusicStream*>> open;
    return open;
}

}  // namespace

std::unique_ptr<AudioStream> WebMusicStream::Open(std::size_t track) {
    static int next = 0;
    const int id = ++next;
    if (arena_web_music_open(id, static_cast<int>(track)) == 0) {
        return nullptr;
    }
    std::unique_ptr<WebMusicStream> stream(new WebMusicStream(id));
    stream->AskAhead();
    return stream;
}

WebMusicStream::WebMusicStream(int id) : id_(id), ring_(kRoomChunks * kChunkFrames * kChannels) {
    arena::Open().emplace_back(id, this);
}

WebMusicStream::~WebMusicStream() {
    arena_web_music_close(id_);
    auto& open = arena::Open();
    open.erase(std::remove_if(open.begin(), open.end(), [this](const auto& entry) { return entry.second == this; }),
               open.end());
}

void WebMusicStream::Deliver(int id, const std::int16_t* samples, std::size_t count) {
    for (const auto& [openId, stream] : arena::Open()) {
        if (openId == id) {
            stream->Take(samples, count);
            return;
        }
    }
    // A stream closed while its last chunks were on the way: nothing to do.
}

void WebMusicStream::Take(const std::int16_t* samples, std::size_t count) {
    const std::size_t room = ring_.size() - (delivered_ - read_);
    if (count > room) {
        Log::Line("AUDIO: the sound worker sent more music than was asked for; the rest is dropped");
        count = room;
    }
    // In at most two pieces: up to the ring's end, then from its start.
    const std::size_t at = delivered_ % ring_.size();
    const std::size_t first = std::min(count, ring_.size() - at);
    std::copy(samples, samples + first, ring_.begin() + static_cast<long>(at));
    std::copy(samples + first, samples + count, ring_.begin());
    delivered_ += count;
}

bool WebMusicStream::Ready(std::size_t frames) const {
    return delivered_ - read_ >= frames * kChannels;
}

void WebMusicStream::Read(std::int16_t* out, std::size_t frames) {
    const std::size_t wanted = frames * kChannels;
    const std::size_t have = std::min(wanted, delivered_ - read_);
    const std::size_t at = read_ % ring_.size();
    const std::size_t first = std::min(have, ring_.size() - at);
    std::copy(ring_.begin() + static_cast<long>(at), ring_.begin() + static_cast<long>(at + first), out);
    std::copy(ring_.begin(), ring_.begin() + static_cast<long>(have - first), out + first);
    std::fill(out + have, out + wanted, std::int16_t{0});  // only if asked without Ready
    read_ += have;
    AskAhead();
}

void WebMusicStream::AskAhead() {
    // Half the room at a time: a message to the worker costs the page more than a chunk's copy,
    // so it posts about one a second.
    constexpr std::size_t kBatch = kRoomChunks / 2;
    constexpr std::size_t kChunk = kChunkFrames * kChannels;
    const std::size_t free = ring_.size() - (asked_ - read_);
    const std::size_t chunks = free / kChunk;
    if (chunks >= kBatch || asked_ == 0) {
        arena_web_music_ask(id_, static_cast<int>(chunks));
        asked_ += chunks * kChunk;
    }
}

}  // namespace arena
