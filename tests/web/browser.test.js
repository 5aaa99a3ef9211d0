// The browser build in headless Chromium, played with real touch events as a phone sends them:
// the page loads and draws; a touch answers the privacy screen; the name field takes the phone
// keyboard's typing; a tap pressed and lifted within one frame presses Play; swipes during the
// match turn the human's body (read from the game's own state); no frame of the game's own work
// is long from the menu into the match; a reload keeps the profile, the typed name too; a mouse click works as a finger; a second tab waits for the first instead of
// sharing its profile; the console shows no errors.
// (The frame figures themselves are bench/web/frames.js's.)
// Usage: node browser.test.js BIN_FOLDER   (ARENA_CHROMIUM names the browser; else chromium on PATH)
'use strict';
const assert = require('assert');
const path = require('path');
const { kScreens, open, firstFrame, state, waitFor, screen, button, tap, swipe } = require('./page');

const bin = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/bin'));

// The body's heading once it goes the way of `want` (signs of x and z); fails after 5 s with the
// heading it keeps instead.
async function turned(page, name, want) {
  const now = await waitFor(page, `the body to turn ${name}`, (s) => s.human &&
    Math.sign(s.human.heading[0]) === want[0] && Math.sign(s.human.heading[1]) === want[1], 5000);
  return now.human.heading;
}

async function animationFrames(page, count) {
  await page.evaluate((n) => new Promise((done) => {
    const next = () => (--n > 0 ? requestAnimationFrame(next) : done());
    requestAnimationFrame(next);
  }), count);
}

function playButton(now) {
  return screen(now, kScreens.MainMenu).buttons.find((b) => /play/i.test(b.name));
}

// No frame of the game's own work (Module.arenaFrameCosts) over 50 ms from the menu on, on a
// machine that runs a match's frames in about 3 ms each (the benchmark's figure at light load).
// A machine slowed down overall (a loaded CI machine, SwiftShader's threads on two cores) is
// given the same ratio: the limit grows with the median frame of the match it just played. A
// loaded machine may also stall any single frame now and then, while work the game does inside
// one frame stalls it every time: frames over the limit are checked again in a fresh profile, up
// to kLooks looks in all. (Drawn in software without multisampling, the match frames themselves
// wait less on a loaded machine than the loading screen's do, so the limit there is tighter.)
const kLongFrameMs = 50;
const kLooks = 3;
const kQuietMatchFrameMs = 3;
const kMatchSeconds = 3;

async function frameCount(page) {
  return page.evaluate(() => Module.arenaFrameCosts.length);
}

// The frames from `from` on over the limit, given the match frames from `matchFrom` on.
async function longFrames(page, from, matchFrom) {
  const costs = await page.evaluate(() => Module.arenaFrameCosts.slice());
  const match = costs.slice(matchFrom).sort((a, b) => a - b);
  const median = match[match.length >> 1];
  const limit = kLongFrameMs * Math.max(1, median / kQuietMatchFrameMs);
  const over = costs.slice(from).map((ms, i) => ({ frame: from + i, ms: Math.round(ms) })).filter((f) => f.ms > limit);
  return { over, limit: Math.round(limit), median };
}

// The way from the privacy screen into a match, in a fresh profile.
async function longFramesOnTheWayIn() {
  const { page, cdp, url, close } = await open(bin);
  try {
    await page.goto(url);
    await firstFrame(page);
    let now = await waitFor(page, 'the privacy screen', (s) => button(s, kScreens.Privacy, 'Close'));
    const from = await frameCount(page);
    await tap(cdp, button(now, kScreens.Privacy, 'Close'), 1);
    now = await waitFor(page, 'the menu', (s) => !screen(s, kScreens.Privacy) && screen(s, kScreens.MainMenu));
    await tap(cdp, playButton(now), 2);
    await waitFor(page, 'the match clock', (s) => s.clock > 0, 60000);
    const matchFrom = await frameCount(page);
    await page.waitForTimeout(kMatchSeconds * 1000);
    return await longFrames(page, from, matchFrom);
  } finally {
    await close();
  }
}

async function run() {
  const first = await playThrough();
  if (first.over.length > 0) {
    console.log(`browser: frames over ${first.limit} ms from the menu on (match frames ${first.median.toFixed(1)} ms): ` +
      `${JSON.stringify(first.over)}; once more in a fresh profile`);
    let again = await longFramesOnTheWayIn();
    for (let look = 2; again.over.length > 0 && look < kLooks; look++) {
      console.log(`browser: frames over ${again.limit} ms again: ${JSON.stringify(again.over)}; once more`);
      again = await longFramesOnTheWayIn();
    }
    assert.deepStrictEqual(again.over, [], `no frame over ${again.limit} ms from the menu into the match ` +
      `(match frames ${again.median.toFixed(1)} ms), ${kLooks} times in a row`);
  }
  console.log(`browser: all checks passed (longest frames within ${first.limit} ms)`);
}

// Every check but the second look at long frames; gives the frames over the limit.
async function playThrough() {
  let long = null;
  const { context, page, cdp, url, close } = await open(bin);
  const problems = [];
  const watch = (p) => {
    p.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
    p.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  };
  watch(page);
  try {
    await page.goto(url);
    await firstFrame(page);
    let now = await waitFor(page, 'the privacy screen', (s) => button(s, kScreens.Privacy, 'Close'));
    const menuFrame = await frameCount(page);
    const drawn = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const gl = canvas.getContext('webgl2');
      return { width: canvas.width, context: gl !== null, loading: getComputedStyle(document.getElementById('loading')).display };
    });
    assert.deepStrictEqual(drawn, { width: 540, context: true, loading: 'none' }, 'the canvas has WebGL2 and the loading bar is gone');
    // A blank or one-colour page packs into a few KB; the drawn menu under its privacy card does not.
    const picture = await page.screenshot();
    assert.ok(picture.length > 30000, `the page shows a drawn picture (${picture.length} bytes of PNG)`);

    await tap(cdp, button(now, kScreens.Privacy, 'Close'), 1);
    now = await waitFor(page, 'the menu without the privacy screen', (s) => !screen(s, kScreens.Privacy) && screen(s, kScreens.MainMenu));

    // The name field brings up the phone's keyboard: a page text box takes the focus in the touch,
    // and what is typed there becomes the name, kept when Enter ends the edit.
    const field = now.screens.flatMap((s) => s.fields).find((f) => /name/i.test(f.name));
    assert.ok(field, `the menu has a name field: ${JSON.stringify(now.screens)}`);
    await tap(cdp, field, 6);
    await waitFor(page, 'the name field to edit', (s) => s.editing, 5000);
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'text-entry', 'the keyboard has a text box to type into');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('Ana Lee');
    await page.keyboard.press('Enter');
    now = await waitFor(page, 'the typed name', (s) => !s.editing && s.profile.name === 'Ana Lee', 5000);
    assert.notStrictEqual(await page.evaluate(() => document.activeElement.id), 'text-entry', 'the keyboard goes with the edit');

    // Pressed and lifted before the next frame, as a quick finger on a busy phone does.
    await tap(cdp, playButton(now), 2, 0);
    now = await waitFor(page, 'the match clock', (s) => s.clock > 0 && s.human && !s.human.falling, 60000);

    const matchFrame = await frameCount(page);
    const musicBefore = await page.evaluate(() => Module.arenaMusicDelivered || 0);
    // Each swipe turns the body its way (read from the way the body keeps going, which stays
    // after the finger is lifted). The first goes against the start direction when that is right.
    const kSwipes = { right: [120, 0, [1, 0]], left: [-120, 0, [-1, 0]], up: [0, -120, [0, 1]] };
    const startsRight = Math.sign(now.human.heading[0]) === 1;
    const order = startsRight ? ['left', 'right', 'up'] : ['right', 'left', 'up'];
    for (let i = 0; i < order.length; i++) {
      const [dx, dy, want] = kSwipes[order[i]];
      await swipe(page, cdp, dx, dy, 3 + i);
      const heading = await turned(page, order[i], want);
      await animationFrames(page, 3);
      assert.deepStrictEqual((await state(page)).human.heading, heading, `the ${order[i]} swipe stays ${heading}`);
    }

    await page.waitForTimeout(kMatchSeconds * 1000);
    long = await longFrames(page, menuFrame, matchFrame);
    // The match's music is made by the sound worker as it plays, not on the frames.
    assert.ok(await page.evaluate(() => Module.arenaMusicDelivered || 0) > musicBefore,
      'the sound worker keeps making the music during the match');

    // The profile comes back from IndexedDB after a reload.
    const before = (await state(page)).profile;
    assert.strictEqual(before.name, 'Ana Lee');
    await page.reload();
    await firstFrame(page);
    now = await waitFor(page, 'the menu after the reload', (s) => screen(s, kScreens.MainMenu) && s.profile);
    assert.deepStrictEqual(now.profile, before, 'the reload keeps the profile');
    assert.ok(!screen(now, kScreens.Privacy), 'the privacy answer is kept too');

    // A mouse is a finger too, as on a desktop browser: a click on Play leaves the menu.
    await page.mouse.click(playButton(now).x, playButton(now).y);
    await waitFor(page, 'the menu to go after a click', (s) => !screen(s, kScreens.MainMenu), 10000);

    // A second tab of the game does not start on the same profile while the first is open: it
    // says so, and starts by itself, with the saved profile, once the first tab is closed.
    const second = await context.newPage();
    watch(second);
    await second.goto(url);
    await second.waitForFunction(() => /another tab/.test(document.getElementById('message').textContent), null, { timeout: 30000 });
    await second.waitForTimeout(1000);
    assert.ok(await second.evaluate(() => !window.Module || window.Module.arenaFirstFrame === undefined), 'the second tab waits');
    await page.close({ runBeforeUnload: true });
    await firstFrame(second);
    now = await waitFor(second, 'the menu in the second tab', (s) => screen(s, kScreens.MainMenu) && s.profile);
    assert.strictEqual(now.profile.name, 'Ana Lee', 'the second tab continues the profile');

    assert.deepStrictEqual(problems, [], 'the console shows no errors');
    return long;
  } finally {
    await close();
  }
}

run().catch((error) => {
  console.error(`browser: FAILED ${error.stack || error}`);
  process.exit(1);
});
