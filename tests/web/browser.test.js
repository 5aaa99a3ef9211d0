// The browser build in headless Chromium, played with real touch events as a phone sends them:
// the page loads and draws; a touch answers the privacy screen and presses Play; swipes during
// the match turn the human's body (read from the game's own state); a reload keeps the profile;
// the game's frames stay short from the menu on; the console shows no errors.
// Usage: node browser.test.js BIN_FOLDER   (ARENA_CHROMIUM names the browser; else chromium on PATH)
'use strict';
const assert = require('assert');
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const bin = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/bin'));
const kWidth = 540;
const kHeight = 960;
const kLongFrameMs = 50;
const kScreens = { MainMenu: 0, Privacy: 8 };

function findChromium() {
  if (process.env.ARENA_CHROMIUM) return process.env.ARENA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no Chromium on PATH (install the chromium package or set ARENA_CHROMIUM)');
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(__dirname, '../../scripts/web-serve.js'), bin, '0']);
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/localhost:(\d+)\//.exec(String(chunk));
      if (found) resolve({ server, url: `http://localhost:${found[1]}/` });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted.length ? sorted[sorted.length >> 1] : NaN;
}

async function state(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._arena_web_state())));
}

async function waitFor(page, what, test, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const now = await state(page);
    if (test(now)) return now;
    if (Date.now() > until) throw new Error(`waiting for ${what}; the game shows ${JSON.stringify(now)}`);
    await page.waitForTimeout(100);
  }
}

function screen(now, id) {
  return now.screens.find((s) => s.id === id);
}

function button(now, id, name) {
  const shown = screen(now, id);
  return shown && shown.buttons.find((b) => b.name === name);
}

// A tap and a swipe are real touch events (touchstart, touchmove, touchend) with their own ids.
async function tap(cdp, at, id) {
  const point = { x: at.x, y: at.y, id };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function swipe(page, cdp, dx, dy, id) {
  const from = { x: kWidth / 2, y: kHeight / 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...from, id }] });
  for (let step = 1; step <= 4; step++) {
    await page.waitForTimeout(20);
    const at = { x: from.x + (dx * step) / 4, y: from.y + (dy * step) / 4, id };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at] });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function steering(page, previous) {
  const now = await waitFor(page, 'the body to turn', (s) => s.human && (s.human.input[0] !== previous[0] || s.human.input[1] !== previous[1]), 5000);
  return now.human.input;
}

async function run() {
  const { server, url } = await serve();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'arena-browser-'));
  const problems = [];
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--no-first-run', '--disable-default-apps'];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width: kWidth, height: kHeight }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    const cdp = await context.newCDPSession(page);

    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.arenaFirstFrame !== undefined, null, { timeout: 60000 });
    const firstFrame = await page.evaluate(() => Module.arenaFirstFrame);
    let now = await waitFor(page, 'the privacy screen', (s) => button(s, kScreens.Privacy, 'Close'));
    const interactive = await page.evaluate(() => performance.now());
    const drawn = await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      return gl !== null && document.getElementById('canvas').width > 0;
    });
    assert.ok(drawn, 'the canvas has its WebGL2 context');
    const frameStart = await page.evaluate(() => Module.arenaFrameCosts.length);
    await page.evaluate(() => {
      window.arenaIntervals = [];
      let last = performance.now();
      const tick = (t) => { window.arenaIntervals.push(t - last); last = t; requestAnimationFrame(tick); };
      requestAnimationFrame(tick);
    });

    const name = now.profile.name;
    await tap(cdp, button(now, kScreens.Privacy, 'Close'), 1);
    now = await waitFor(page, 'the menu without the privacy screen', (s) => !screen(s, kScreens.Privacy) && screen(s, kScreens.MainMenu));
    const play = screen(now, kScreens.MainMenu).buttons.find((b) => /play/i.test(b.name));
    assert.ok(play, `the menu has a play button: ${JSON.stringify(screen(now, kScreens.MainMenu).buttons)}`);
    await tap(cdp, play, 2);
    now = await waitFor(page, 'the match clock', (s) => s.clock > 0 && s.human && !s.human.falling, 60000);

    // Opposite swipes give opposite directions, a perpendicular one a perpendicular direction.
    let input = now.human.input;
    await swipe(page, cdp, 120, 0, 3);
    const right = await steering(page, input);
    await swipe(page, cdp, -120, 0, 4);
    const left = await steering(page, right);
    await swipe(page, cdp, 0, -120, 5);
    const up = await steering(page, left);
    const dot = (a, b) => a[0] * b[0] + a[1] * b[1];
    assert.ok(dot(right, left) < 0, `left turns against right: ${right} then ${left}`);
    assert.ok(Math.abs(dot(left, up)) < 1e-3 && (up[0] !== 0 || up[1] !== 0), `up is across: ${left} then ${up}`);

    await page.waitForTimeout(3000);  // a few seconds of play for the frame figures
    const costs = await page.evaluate((from) => Module.arenaFrameCosts.slice(from), frameStart);
    const intervals = await page.evaluate(() => window.arenaIntervals.slice(1));
    const longest = Math.max(...costs);
    if (process.env.ARENA_WEB_DEBUG) console.log(costs.map((c, i) => c > 30 ? `${i}:${c.toFixed(0)}` : "").filter(Boolean).join(" "));
    console.log(`browser: first frame ${firstFrame.toFixed(0)} ms after navigation, menu interactive at ${interactive.toFixed(0)} ms`);
    console.log(`browser: ${costs.length} frames from the menu on: game code median ${median(costs).toFixed(2)} ms, longest ${longest.toFixed(1)} ms; ` +
      `frame interval median ${median(intervals).toFixed(1)} ms, longest ${Math.max(...intervals).toFixed(1)} ms`);
    assert.ok(longest <= kLongFrameMs, `no frame of the game's over ${kLongFrameMs} ms from the menu on (longest ${longest.toFixed(1)} ms)`);

    // The profile comes back from IndexedDB after a reload.
    const before = (await state(page)).profile;
    assert.strictEqual(before.name, name);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.arenaFirstFrame !== undefined, null, { timeout: 60000 });
    now = await waitFor(page, 'the menu after the reload', (s) => screen(s, kScreens.MainMenu) && s.profile);
    assert.deepStrictEqual(now.profile, before, 'the reload keeps the profile');
    assert.ok(!screen(now, kScreens.Privacy), 'the privacy answer is kept too');

    assert.deepStrictEqual(problems, [], 'the console shows no errors');
    console.log('browser: all checks passed');
  } finally {
    await context.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

run().catch((error) => {
  console.error(`browser: FAILED ${error.stack || error}`);
  process.exit(1);
});
