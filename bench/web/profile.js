// Where the game's own time goes in a match in the browser: a CPU profile of the page's main
// thread (Chromium's sampling profiler) over some seconds of a match at 540 x 960, summed by
// function (self time) and by what called into the browser (OpenAL, WebGL, the rest). Names of
// the game's functions need a build linked with --profiling-funcs; without it they are wasm
// function numbers. The share is of the time the main thread was busy, idle left out.
// Usage: node bench/web/profile.js [BIN_FOLDER] [MATCH_SECONDS] [TOP]   (needs tests/web's npm packages)
'use strict';
const path = require('path');
const page_ = require('../../tests/web/page');

const bin = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/bin'));
const matchSeconds = Number(process.argv[3] || 10);
const top = Number(process.argv[4] || 30);

function isTrampoline(frame) {
  return frame.functionName === 'wasm-to-js' || frame.functionName.startsWith('js-to-wasm');
}

function isWasm(frame) {
  return frame.url.startsWith('wasm://') || /^\$|^wasm-function/.test(frame.functionName) ||
    frame.functionName.includes('::') || frame.url.endsWith('.wasm');
}

function selfTimes(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const hits = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const dt = profile.timeDeltas[i + 1] !== undefined ? profile.timeDeltas[i + 1] : 0;
    hits.set(profile.samples[i], (hits.get(profile.samples[i]) || 0) + dt);
  }
  const self = new Map();
  const under = new Map();  // time under each JavaScript library function called from wasm
  const total = new Map();  // time in a function and what it called
  let busy = 0;
  for (const [id, us] of hits) {
    const node = byId.get(id);
    const name = node.callFrame.functionName || '(anonymous)';
    if (name === '(idle)' || name === '(program)') continue;
    busy += us;
    self.set(name, (self.get(name) || 0) + us);
    // The JavaScript function that wasm called (an al*, gl* or other import), past the
    // trampolines between the two.
    let entry = null;
    let last = null;
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const frame = byId.get(at).callFrame;
      if (isTrampoline(frame)) continue;
      if (isWasm(frame)) {
        if (last && !isWasm(last)) entry = last.functionName;
        break;
      }
      last = frame;
    }
    if (entry) under.set(entry, (under.get(entry) || 0) + us);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const fn = byId.get(at).callFrame.functionName || '(anonymous)';
      if (seen.has(fn)) continue;
      seen.add(fn);
      total.set(fn, (total.get(fn) || 0) + us);
    }
  }
  return { self, under, total, busy };
}

function print(title, map, busy) {
  console.log(title);
  const rows = [...map].sort((a, b) => b[1] - a[1]).slice(0, top);
  for (const [name, us] of rows) {
    console.log(`  ${((100 * us) / busy).toFixed(1).padStart(5)} %  ${(us / 1000).toFixed(0).padStart(6)} ms  ${name}`);
  }
}

async function run() {
  const { open, firstFrame, playIntoMatch } = page_;
  const { page, cdp, url, close } = await open(bin);
  try {
    await page.goto(url);
    await firstFrame(page);
    await playIntoMatch(page, cdp, 1);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    const from = await page.evaluate(() => Module.arenaFrameCosts.length);
    await cdp.send('Profiler.start');
    await page.waitForTimeout(matchSeconds * 1000);
    const { profile } = await cdp.send('Profiler.stop');
    const costs = await page.evaluate((f) => Module.arenaFrameCosts.slice(f), from);
    const { self, under, total, busy } = selfTimes(profile);
    const game = costs.reduce((a, b) => a + b, 0);
    console.log(`profile: ${costs.length} frames, game code ${game.toFixed(0)} ms in all ` +
      `(${(game / costs.length).toFixed(2)} ms a frame, median ${page_.median(costs).toFixed(2)}); ` +
      `main thread busy ${(busy / 1000).toFixed(0)} ms`);
    print('self time, by function:', self, busy);
    print('time under what wasm called in JavaScript:', under, busy);
    print('total time (with what it called), by function:', total, busy);
  } finally {
    await close();
  }
}

run().catch((error) => {
  console.error(`profile: FAILED ${error.stack || error}`);
  process.exit(1);
});
