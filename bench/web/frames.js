// The browser build's figures, as a player on a phone meets them: the download (gzip, as the
// server sends it), the first frame and the menu's first moment of answering a touch after
// navigation, and in a match at 540 x 960 the game's own code per frame and the frame interval,
// with the longest frame of the game's from the menu on (the limit is 50 ms), and the quality step
// the page started at: it is held there, so the figures are those of the full picture (a page
// left to itself lowers multisampling, then resolution, while frames come late).
// Usage: node bench/web/frames.js [BIN_FOLDER] [MATCH_SECONDS]   (needs tests/web's npm packages)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const page_ = require('../../tests/web/page');

const bin = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/bin'));
const matchSeconds = Number(process.argv[3] || 10);
const kLongFrameMs = 50;

function percentile(values, p) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function download() {
  let raw = 0;
  let packed = 0;
  for (const name of ['index.html', 'arena.js', 'arena.wasm', 'arena.data', 'sound-worker.js']) {
    const bytes = fs.readFileSync(path.join(bin, name));
    raw += bytes.length;
    packed += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, packed };
}

async function run() {
  const { kScreens, open, firstFrame, state, waitFor, screen, button, tap, median } = page_;
  const size = download();
  const { context, page, cdp, url, close } = await open(bin);
  try {
    await context.addInitScript(() => { window.arenaHoldQuality = true; });
    await page.goto(url);
    const first = await firstFrame(page);
    let now = await waitFor(page, 'the privacy screen', (s) => button(s, kScreens.Privacy, 'Close'), 60000);
    const interactive = await page.evaluate(() => performance.now());
    const menuFrame = await page.evaluate(() => Module.arenaFrameCosts.length);
    await tap(cdp, button(now, kScreens.Privacy, 'Close'), 1);
    now = await waitFor(page, 'the menu', (s) => !screen(s, kScreens.Privacy) && screen(s, kScreens.MainMenu));
    await tap(cdp, screen(now, kScreens.MainMenu).buttons.find((b) => /play/i.test(b.name)), 2);
    await waitFor(page, 'the match clock', (s) => s.clock > 0, 60000);
    const match = await page.evaluate((seconds) => new Promise((done) => {
      const from = Module.arenaFrameCosts.length;
      const times = [];
      const tick = (t) => {
        times.push(t);
        if (t - times[0] < seconds * 1000) requestAnimationFrame(tick);
        else done({ times, costs: Module.arenaFrameCosts.slice(from) });
      };
      requestAnimationFrame(tick);
    }), matchSeconds);
    const fromMenu = await page.evaluate((from) => Module.arenaFrameCosts.slice(from), menuFrame);
    const quality = await page.evaluate(() => Module.arenaQuality);
    const intervals = match.times.slice(1).map((t, i) => t - match.times[i]);
    const longest = Math.max(...fromMenu);
    const over = fromMenu.filter((c) => c > kLongFrameMs).length;
    console.log(`web: download ${(size.packed / 1e6).toFixed(2)} MB gzip (${(size.raw / 1e6).toFixed(2)} MB raw)`);
    console.log(`web: first frame ${first.toFixed(0)} ms after navigation; the menu answers touches at ${interactive.toFixed(0)} ms`);
    console.log(`web: match at 540x960, ${match.costs.length} frames: game code median ${median(match.costs).toFixed(2)} ms ` +
      `(p95 ${percentile(match.costs, 0.95).toFixed(2)}); frame interval median ${median(intervals).toFixed(1)} ms ` +
      `(${(1000 / median(intervals)).toFixed(1)} fps)`);
    console.log(`web: the picture at quality step ${quality.step} (0: multisampled at the full pixel ratio), ` +
      `drawn at ${quality.width}x${quality.height}`);
    console.log(`web: from the menu on, ${fromMenu.length} frames: longest ${longest.toFixed(1)} ms, ${over} over ${kLongFrameMs} ms`);
    if (over > 0) process.exitCode = 1;
  } finally {
    await close();
  }
}

run().catch((error) => {
  console.error(`web: FAILED ${error.stack || error}`);
  process.exit(1);
});
