// A web worker running the game's own module without its main(): it makes the sounds it is
// asked for, one after another, and posts back to the page what it made of each as 16-bit
// samples (an effect's sound; a track's level, which SoundBank::Make packs the same way). It
// also makes the music as it plays: the page opens a track's stream and asks for chunks of it
// as it takes them, and those come before any sound still to be made.
'use strict';
var ready = false;
var sounds = 0;       // sounds asked for
var nextSound = 0;    // the next one to make
var music = [];       // {id, chunks}: chunks asked of an open stream, in the order asked
var pumping = false;
var waiting = [];     // messages that came before the module was ready

var kChunkFrames = 1024;

function makeSound(sizeAt) {
  var sound = nextSound++;
  var at = Module._arena_sound_make(sound, sizeAt);
  var count = Module.HEAP32[sizeAt >> 2];
  var pcm = new Int16Array(count);
  pcm.set(Module.HEAP16.subarray(at >> 1, (at >> 1) + count));
  postMessage({sound: sound, pcm: pcm}, [pcm.buffer]);
}

function makeChunk(stream) {
  stream.chunks--;
  var at = Module._arena_music_make(stream.id, kChunkFrames);
  if (!at) return;
  var count = kChunkFrames * 2;
  var pcm = new Int16Array(count);
  pcm.set(Module.HEAP16.subarray(at >> 1, (at >> 1) + count));
  postMessage({music: stream.id, pcm: pcm}, [pcm.buffer]);
}

// One piece of work a turn, so that a stream's request never waits behind all the sounds.
function pump() {
  pumping = false;
  if (!ready) return;
  var sizeAt = Module._malloc(4);
  var stream = music.find(function(s) { return s.chunks > 0; });
  if (stream) {
    makeChunk(stream);
  } else if (nextSound < sounds) {
    makeSound(sizeAt);
  }
  Module._free(sizeAt);
  if (music.some(function(s) { return s.chunks > 0; }) || nextSound < sounds) schedule();
}

function schedule() {
  if (pumping) return;
  pumping = true;
  setTimeout(pump, 0);
}

function handle(data) {
  if (data.music === undefined) {
    sounds = Math.max(sounds, data.sounds || 0);
  } else if (data.track !== undefined) {
    Module._arena_music_start(data.music, data.track);
    music.push({id: data.music, chunks: 0});
  } else if (data.close) {
    Module._arena_music_stop(data.music);
    music = music.filter(function(s) { return s.id !== data.music; });
  } else {
    var stream = music.find(function(s) { return s.id === data.music; });
    if (stream) stream.chunks += data.chunks;
  }
  schedule();
}

onmessage = function(event) {
  if (!self.Module) start(event.data.wasm, event.data.data);
  if (!ready) {
    waiting.push(event.data);
    return;
  }
  handle(event.data);
};

// The module's files come from the page when it has them; else they are fetched.
function start(wasm, data) {
  self.Module = {
    noInitialRun: true,
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    onRuntimeInitialized: function() {
      ready = true;
      waiting.forEach(handle);
      waiting = [];
    }
  };
  if (wasm) self.Module.wasmBinary = wasm;
  if (data) self.Module.getPreloadedPackage = function() { return data; };
  importScripts('arena.js');
}
