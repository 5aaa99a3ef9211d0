// What a match frame asks of WebGL, as the page's own calls show it: every call of the game's
// WebGL2 context is counted per animation frame, with the bytes it hands over (buffer and texture
// uploads) and the time the call itself takes in the page (calls that wait for the GPU process,
// such as getError or readPixels, show up here). Prints the per-frame medians of a match at
// 540 x 960 (calls, bytes uploaded, time in calls, triangles) and per kind of call its count, mean
// time and bytes. The picture is held at the quality step the page starts at (never drawn smaller).
// With --wait, every frame ends with a one-pixel read of the picture, which waits until the GPU
// (SwiftShader's threads, under headless Chromium) has drawn it: the median wait is the GPU's
// share of a frame that the page's own calls do not show (the frame interval then says nothing).
// With --draws, every draw (and clear and blit) is followed by a one-pixel read, so each waits for
// the GPU alone: per draw, named by the size it draws at, its program and its vertices, the median
// wait over the frames that drew it. Each read costs a round trip of about a millisecond, and the
// GPU then never overlaps two draws, so the sum is more than a frame's wait; the shares are what
// it shows.
// With --seed N the match is the seeded one (the same bots, places and camera in every run), so
// two builds can be compared frame for frame.
// Usage: node bench/web/glcalls.js [BIN_FOLDER] [MATCH_SECONDS] [--wait] [--draws] [--seed N]   (needs tests/web's npm packages)
'use strict';
const path = require('path');
const page_ = require('../../tests/web/page');

const bin = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/bin'));
const matchSeconds = Number(process.argv[3] && !process.argv[3].startsWith('--') ? process.argv[3] : 5);
const seedAt = process.argv.indexOf('--seed');
const seed = seedAt > 0 ? process.argv[seedAt + 1] : null;
const byDraw = process.argv.includes('--draws');
const waitForGpu = process.argv.includes('--wait') || byDraw;

// Runs in the page before its scripts: wraps every method of WebGL2RenderingContext.
function instrument({ waitForGpu, byDraw }) {
  window.arenaHoldQuality = true;
  const proto = WebGL2RenderingContext.prototype;
  const frame = { calls: {}, ms: {}, sent: {}, bytes: 0, count: 0, triangles: 0, wait: 0, draws: {} };
  const programs = new Map();
  let program = 0;
  let size = '';
  let context = null;
  const readPixels = proto.readPixels;
  const pixel = new Uint8Array(4);
  // drawArrays(mode, first, count[, instances]), drawElements(mode, count, type, offset[, instances])
  const trianglesOf = (name, args) => {
    if (name === 'drawArrays' || name === 'drawArraysInstanced') return (args[2] / 3) * (args[3] || 1);
    if (name === 'drawElements' || name === 'drawElementsInstanced') return (args[1] / 3) * (args[4] || 1);
    return 0;
  };
  const frames = [];
  let recording = false;
  const sizeOf = (name, args) => {
    for (const a of args) {
      if (a && a.byteLength !== undefined) {
        // bufferSubData(target, offset, data, srcOffset, length) and friends may send part of a view.
        if (name === 'bufferData' || name === 'bufferSubData') {
          const last = args.length >= 5 ? args[4] : 0;
          if (last > 0) return last * (a.BYTES_PER_ELEMENT || 1);
        }
        return a.byteLength;
      }
    }
    return 0;
  };
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof d.value !== 'function' || name === 'constructor') continue;
    const original = d.value;
    proto[name] = function (...args) {
      if (!recording) return original.apply(this, args);
      const t = performance.now();
      const result = original.apply(this, args);
      frame.ms[name] = (frame.ms[name] || 0) + performance.now() - t;
      if (byDraw) noteDraw(this, name, args);
      frame.calls[name] = (frame.calls[name] || 0) + 1;
      frame.count++;
      frame.triangles += trianglesOf(name, args);
      context = this;
      if (/bufferData|bufferSubData|texImage|texSubImage/.test(name)) {
        const bytes = sizeOf(name, args);
        frame.bytes += bytes;
        frame.sent[name] = (frame.sent[name] || 0) + bytes;
      }
      return result;
    };
  }
  // The draw's name: where it draws (the viewport), with which program, how many vertices.
  function noteDraw(gl, name, args) {
    if (name === 'useProgram') {
      if (!programs.has(args[0])) programs.set(args[0], programs.size + 1);
      program = programs.get(args[0]);
    } else if (name === 'viewport') {
      size = `${args[2]}x${args[3]}`;
    } else if (name === 'bindFramebuffer' && args[1] === null) {
      size = 'canvas';
    }
    if (!/^(draw|clear$|blit)/.test(name)) return;
    const vertices = name.startsWith('drawElements') ? args[1] : name.startsWith('drawArrays') ? args[2] : 0;
    // The interface's vertex count changes with its text; its draws are named by their program alone.
    const label = `${size.padEnd(8)} program ${program} ${name}` + (vertices > 0 && vertices < 100000 &&
      !(name === 'drawArrays' && vertices > 6) ? ` ${vertices}` : '');
    const from = performance.now();
    readPixels.call(gl, 0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    frame.draws[label] = (frame.draws[label] || 0) + performance.now() - from;
  }
  const tick = () => {
    if (recording) {
      frames.push({ calls: { ...frame.calls }, ms: { ...frame.ms }, sent: { ...frame.sent }, bytes: frame.bytes,
        count: frame.count, triangles: frame.triangles, wait: frame.wait, draws: frame.draws });
    }
    frame.calls = {}; frame.ms = {}; frame.sent = {}; frame.bytes = 0; frame.count = 0; frame.triangles = 0;
    frame.wait = 0; frame.draws = {}; program = 0;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  if (waitForGpu) {
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((time) => {
      callback(time);
      if (!recording || context === null || callback === tick) return;
      const from = performance.now();
      readPixels.call(context, 0, 0, 1, 1, context.RGBA, context.UNSIGNED_BYTE, pixel);
      frame.wait += performance.now() - from;
    });
  }
  window.arenaGlProfile = {
    start() { recording = true; frames.length = 0; },
    stop() { recording = false; return frames.slice(1); },
  };
}

async function run() {
  const { open, firstFrame, playIntoMatch, median } = page_;
  const { context, page, cdp, url, close } = await open(bin);
  try {
    await context.addInitScript(instrument, { waitForGpu, byDraw });
    if (seed !== null) {
      // The page hands the game its arguments in window.Module; one more pair joins them.
      await context.addInitScript((seed) => {
        let module;
        Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (value) => {
          if (value && Array.isArray(value.arguments)) value.arguments = value.arguments.concat(['--seed', seed]);
          module = value;
        } });
      }, seed);
    }
    await page.goto(url);
    await firstFrame(page);
    await playIntoMatch(page, cdp);
    await page.evaluate(() => window.arenaGlProfile.start());
    await page.waitForTimeout(matchSeconds * 1000);
    const frames = await page.evaluate(() => window.arenaGlProfile.stop());
    const drawn = frames.filter((f) => f.count > 0);
    const names = new Set(drawn.flatMap((f) => Object.keys(f.calls)));
    const rows = [...names].map((name) => ({
      name,
      calls: median(drawn.map((f) => f.calls[name] || 0)),
      // A page's clock is too coarse for one call: the mean over the frames says more.
      ms: drawn.reduce((sum, f) => sum + (f.ms[name] || 0), 0) / drawn.length,
      bytes: median(drawn.map((f) => f.sent[name] || 0)),
    })).sort((a, b) => b.calls - a.calls);
    const totalMs = drawn.map((f) => Object.values(f.ms).reduce((a, b) => a + b, 0));
    const quality = await page.evaluate(() => Module.arenaQuality);
    console.log(`glcalls: ${drawn.length} match frames at quality step ${quality.step}, ${quality.width}x${quality.height}: ` +
      `calls median ${median(drawn.map((f) => f.count))}, bytes uploaded median ${median(drawn.map((f) => f.bytes))}, ` +
      `time in calls median ${median(totalMs).toFixed(2)} ms, triangles median ${median(drawn.map((f) => f.triangles))}` +
      (waitForGpu ? `, GPU wait median ${median(drawn.map((f) => f.wait)).toFixed(1)} ms` : ''));
    if (byDraw) {
      console.log('  the GPU wait after each draw, median over the frames that drew it:');
      for (const label of new Set(drawn.flatMap((f) => Object.keys(f.draws)))) {
        const waits = drawn.filter((f) => f.draws[label] !== undefined).map((f) => f.draws[label]);
        console.log(`    ${label.padEnd(48)} ${String(waits.length).padStart(4)} frames  ${median(waits).toFixed(1)} ms`);
      }
    }
    for (const r of rows.filter((row) => row.calls > 0)) {
      console.log(`  ${r.name.padEnd(28)} ${String(r.calls).padStart(5)} calls  ${r.ms.toFixed(3)} ms` +
        (r.bytes > 0 ? `  ${r.bytes} bytes` : ''));
    }
  } finally {
    await close();
  }
}

run().catch((error) => {
  console.error(`glcalls: FAILED ${error.stack || error}`);
  process.exit(1);
});
