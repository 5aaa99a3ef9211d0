// The browser build's sounds: measuring a music track's level takes a second and making an effect
// up to some milliseconds, far too long for a frame, and the page has no threads, so a web worker
// running this same program does them all (sound-worker.js) and hands back what it made: an
// effect's samples, a track's level (the music itself is made as it plays, a little a frame).
#include <cstddef>
#include <cstdint>

#include <emscripten.h>

#include "content/audio/SoundBank.h"

namespace {

// Starts the worker in a page; under node (or without workers) the tracks are made on first use.
EM_JS(void, arena_web_start_sound_worker, (int sounds), {
    if (typeof window === 'undefined' || typeof Worker === 'undefined') return;
    var worker = new Worker('sound-worker.js');
    worker.onmessage = function(event) {
        var pcm = event.data.pcm;
        if (!pcm) return;
        var at = _malloc(Math.max(pcm.length, 1) * 2);
        HEAP16.set(pcm, at >> 1);
        _arena_sound_deliver(event.data.sound, at, pcm.length);
        _free(at);
        Module['arenaSoundsDelivered'] = (Module['arenaSoundsDelivered'] || 0) + 1;
        if (Module['arenaSoundsDelivered'] === sounds) worker.terminate();
    };
    worker.onerror = function(event) {
        out('AUDIO: the sound worker failed (' + event.message + '); sounds are made when first played');
        event.preventDefault();
    };
    // The page has the module's files in hand already: the worker takes them from here
    // instead of downloading them again.
    worker.postMessage({sounds: sounds, wasm: Module['wasmBinary'], data: Module['arenaDataPackage']});
});

const bool kRegistered = [] {
    arena::SoundBank::SetMaker([](std::size_t sounds) { arena_web_start_sound_worker(static_cast<int>(sounds)); });
    return true;
}();

}  // namespace

extern "C" {

// In the worker: makes one sound; the samples stay valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::int16_t* arena_sound_make(int sound, int* samples) {
    static arena::AudioClip::Pcm pcm;
    pcm = arena::SoundBank::Make(static_cast<std::size_t>(sound));
    *samples = static_cast<int>(pcm.size());
    return pcm.data();
}

// In the page: a sound's samples from the worker.
EMSCRIPTEN_KEEPALIVE void arena_sound_deliver(int sound, const std::int16_t* samples, int count) {
    (void)kRegistered;
    arena::SoundBank::Shared().Deliver(static_cast<std::size_t>(sound),
                                       arena::AudioClip::Pcm(samples, samples + count));
}

}  // extern "C"
