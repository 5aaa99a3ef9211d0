// The browser build's music: the tracks take a second each to make, far more than a frame,
// and the page has no threads, so a web worker running this same program makes them
// (sound-worker.js) and hands their samples back to the page's game.
#include <cstddef>
#include <cstdint>

#include <emscripten.h>

#include "content/audio/SoundBank.h"

namespace {

// Starts the worker in a page; under node (or without workers) the tracks are made on first use.
EM_JS(void, arena_web_start_music_worker, (int tracks), {
    if (typeof window === 'undefined' || typeof Worker === 'undefined') return;
    var worker = new Worker('sound-worker.js');
    worker.onmessage = function(event) {
        var pcm = event.data.pcm;
        if (!pcm) return;
        var at = _malloc(pcm.length * 2);
        HEAP16.set(pcm, at >> 1);
        _arena_music_deliver(event.data.track, at, pcm.length);
        _free(at);
        Module['arenaMusicDelivered'] = (Module['arenaMusicDelivered'] || 0) + 1;
        if (Module['arenaMusicDelivered'] === tracks) worker.terminate();
    };
    worker.onerror = function(event) {
        out('AUDIO: the music worker failed (' + event.message + '); tracks are made when first played');
        event.preventDefault();
    };
    worker.postMessage({tracks: tracks});
});

const bool kRegistered = [] {
    arena::SoundBank::SetMusicMaker([](std::size_t tracks) { arena_web_start_music_worker(static_cast<int>(tracks)); });
    return true;
}();

}  // namespace

extern "C" {

// In the worker: makes one track; the samples stay valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::int16_t* arena_music_make(int track, int* samples) {
    static arena::AudioClip::Pcm pcm;
    pcm = arena::SoundBank::MakeMusic(static_cast<std::size_t>(track));
    *samples = static_cast<int>(pcm.size());
    return pcm.data();
}

// In the page: a track's samples from the worker.
EMSCRIPTEN_KEEPALIVE void arena_music_deliver(int track, const std::int16_t* samples, int count) {
    (void)kRegistered;
    arena::SoundBank::Shared().DeliverMusic(static_cast<std::size_t>(track),
                                            arena::AudioClip::Pcm(samples, samples + count));
}

}  // extern "C"
