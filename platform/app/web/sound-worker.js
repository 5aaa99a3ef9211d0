// A web worker running the game's own module without its main(): it makes the sounds it is
// asked for, one after another, and posts back to the page what it made of each as 16-bit
// samples (an effect's sound; a track's level, which SoundBank::Make packs the same way).
'use strict';
var asked = null;
var ready = false;

function makeAll() {
  if (!ready || asked === null) return;
  var sizeAt = Module._malloc(4);
  for (var sound = 0; sound < asked; sound++) {
    var at = Module._arena_sound_make(sound, sizeAt);
    var count = Module.HEAP32[sizeAt >> 2];
    var pcm = new Int16Array(count);
    pcm.set(Module.HEAP16.subarray(at >> 1, (at >> 1) + count));
    postMessage({sound: sound, pcm: pcm}, [pcm.buffer]);
  }
  Module._free(sizeAt);
  asked = null;
}

onmessage = function(event) {
  asked = event.data.sounds;
  if (!self.Module) {
    start(event.data.wasm, event.data.data);
  } else {
    makeAll();
  }
};

// The module's files come from the page when it has them; else they are fetched.
function start(wasm, data) {
  self.Module = {
    noInitialRun: true,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onRuntimeInitialized: function() {
      ready = true;
      makeAll();
    }
  };
  if (wasm) self.Module.wasmBinary = wasm;
  if (data) self.Module.getPreloadedPackage = function() { return data; };
  importScripts('arena.js');
}
