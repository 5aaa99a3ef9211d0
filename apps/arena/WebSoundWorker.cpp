// The browser build's sounds: measuring a music track's level takes a second, making an effect
// up to some milliseconds and making the music as it plays a good part of every frame, and the
// page has no threads, so a web worker running this same program does them all (sound-worker.js)
// and hands back what it made: an effect's samples, a track's level, the music a chunk at a time
// (WebMusicStream).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <emscripten.h>

#include "apps/arena/WebMusicStream.h"
#include "content/audio/SoundBank.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioStream.h"

namespace {

// Starts the worker in a page; under node (or without workers) the tracks are made on first use.
EM_JS(void, arena_web_start_sound_worker, (int sounds), {
    if (typeof window === 'undefined' || typeof Worker === 'undefined') return;
    var worker = new Worker('sound-worker.js');
    // It stays for the music once the sounds are made.
    Module['arenaSoundWorker'] = worker;
    worker.onmessage = function(event) {
        var pcm = event.data.pcm;
        if (!pcm) return;
        var at = _malloc(Math.max(pcm.length, 1) * 2);
        HEAP16.set(pcm, at >> 1);
        if (event.data.music !== undefined) {
            _arena_music_deliver(event.data.music, at, pcm.length);
            Module['arenaMusicDelivered'] = (Module['arenaMusicDelivered'] || 0) + pcm.length / 2;
        } else {
            _arena_sound_deliver(event.data.sound, at, pcm.length);
            Module['arenaSoundsDelivered'] = (Module['arenaSoundsDelivered'] || 0) + 1;
        }
        _free(at);
    };
    worker.onerror = function(event) {
        out('AUDIO: the sound worker failed (' + event.message + '); sounds are made when first played, ' +
            'and music already playing stops');
        Module['arenaSoundWorker'] = null;
        event.preventDefault();
    };
    // The page has the module's files in hand already: the worker takes them from here
    // instead of downloading them again.
    worker.postMessage({sounds: sounds, wasm: Module['wasmBinary'], data: Module['arenaDataPackage']});
});

const bool kRegistered = [] {
    arena::SoundBank::SetMaker([](std::size_t sounds) { arena_web_start_sound_worker(static_cast<int>(sounds)); });
    arena::SoundBank::SetStreamMaker([](std::size_t track) { return arena::WebMusicStream::Open(track); });
    return true;
}();

// In the worker: the streams the page has open, by the page's number.
std::map<int, std::unique_ptr<arena::AudioStream>>& WorkerStreams() {
    static std::map<int, std::unique_ptr<arena::AudioStream>> streams;
    return streams;
}

}  // namespace

extern "C" {

// In the worker: makes one sound; the samples stay valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::int16_t* arena_sound_make(int sound, int* samples) {
    static arena::AudioClip::Pcm pcm;
    pcm = arena::SoundBank::Make(static_cast<std::size_t>(sound));
    if (sound >= arena::SoundEffects::kCount) {
        // The worker's own streams of the track play at this level too, without measuring again.
        arena::SoundBank::Shared().Deliver(static_cast<std::size_t>(sound), pcm);
    }
    *samples = static_cast<int>(pcm.size());
    return pcm.data();
}

// In the worker: opens the page's stream id of a track (the worker itself has no worker, so this
// is the track's own music, made here).
EMSCRIPTEN_KEEPALIVE void arena_music_start(int id, int track) {
    const auto& music = arena::SoundBank::Shared().Music();
    if (track >= 0 && static_cast<std::size_t>(track) < music.size()) {
        WorkerStreams()[id] = music[static_cast<std::size_t>(track)]->OpenStream();
    }
}

// In the worker: the next frames of stream id, valid until the next call; null for no such stream.
EMSCRIPTEN_KEEPALIVE const std::int16_t* arena_music_make(int id, int frames) {
    static std::vector<std::int16_t> pcm;
    const auto found = WorkerStreams().find(id);
    if (found == WorkerStreams().end() || found->second == nullptr || frames <= 0) {
        return nullptr;
    }
    pcm.resize(static_cast<std::size_t>(frames) * 2);
    found->second->Read(pcm.data(), static_cast<std::size_t>(frames));
    return pcm.data();
}

EMSCRIPTEN_KEEPALIVE void arena_music_stop(int id) {
    WorkerStreams().erase(id);
}

// In the page: music of stream id from the worker.
EMSCRIPTEN_KEEPALIVE void arena_music_deliver(int id, const std::int16_t* samples, int count) {
    arena::WebMusicStream::Deliver(id, samples, static_cast<std::size_t>(std::max(count, 0)));
}

// In the page: a sound's samples from the worker.
EMSCRIPTEN_KEEPALIVE void arena_sound_deliver(int sound, const std::int16_t* samples, int count) {
    (void)kRegistered;
    arena::SoundBank::Shared().Deliver(static_cast<std::size_t>(sound),
                                       arena::AudioClip::Pcm(samples, samples + count));
}

}  // extern "C"
