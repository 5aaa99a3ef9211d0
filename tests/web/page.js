// What the browser build's test and benchmark share: the page served from the build folder,
// headless Chromium as a phone (touch, 540 x 960), the game's own state, real touch events.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const kWidth = 540;
const kHeight = 960;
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

function serve(bin) {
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
// A finger rests a tenth of a second by default, over several frames even on a slow machine;
// holdMs 0 lifts it at once, so that down and up reach the game in the same frame.
async function tap(cdp, at, id, holdMs = 120) {
  const point = { x: at.x, y: at.y, id };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  if (holdMs > 0) await new Promise((resolve) => setTimeout(resolve, holdMs));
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

// Chromium as a phone in a fresh profile, with the page served; close() ends all of it.
async function open(bin) {
  const { server, url } = await serve(bin);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'arena-browser-'));
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--no-first-run', '--disable-default-apps'];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width: kWidth, height: kHeight }, deviceScaleFactor: 1, hasTouch: true, isMobile: true,
  });
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  const close = async () => {
    await context.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, page, cdp, url, close };
}

// From the privacy screen of a fresh profile into a match: answers it, presses Play and waits
// until the match clock is past clockAbove seconds.
async function playIntoMatch(page, cdp, clockAbove = 0) {
  let now = await waitFor(page, 'the privacy screen', (s) => button(s, kScreens.Privacy, 'Close'), 60000);
  await tap(cdp, button(now, kScreens.Privacy, 'Close'), 1);
  now = await waitFor(page, 'the menu', (s) => !screen(s, kScreens.Privacy) && screen(s, kScreens.MainMenu));
  await tap(cdp, screen(now, kScreens.MainMenu).buttons.find((b) => /play/i.test(b.name)), 2);
  return waitFor(page, 'the match clock', (s) => s.clock > clockAbove, 60000);
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.arenaFirstFrame !== undefined, null, { timeout: 60000 });
  return page.evaluate(() => Module.arenaFirstFrame);
}

module.exports = { kWidth, kHeight, kScreens, open, firstFrame, playIntoMatch, median, state, waitFor, screen, button, tap, swipe };
