// The browser build in headless Chromium, played with real touch events as a phone sends them:
// the page loads and draws; a touch answers the privacy screen and presses Play; swipes during
// the match turn the human's body (read from the game's own state); a reload keeps the profile;
// a mouse click works as a finger; the console shows no errors. (Frame times are figures of bench/web/frames.js.)
// Usage: node browser.test.js BIN_FOLDER   (ARENA_CHROMIUM names the browser; else chromium on PATH)
'use strict';
const assert = require('assert');
const path = require('path');
const { kScreens, open, firstFrame, state, waitFor, screen, button, tap, swipe } = require('./page');

const bin = path.resolve(process.argv[2] || path.join(__dirname, '../../build/web/bin'));

async function steering(page, previous) {
  const now = await waitFor(page, 'the body to turn',
    (s) => s.human && (s.human.input[0] !== previous[0] || s.human.input[1] !== previous[1]), 5000);
  return now.human.input;
}

async function run() {
  const { page, cdp, url, close } = await open(bin);
  const problems = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  try {
    await page.goto(url);
    await firstFrame(page);
    let now = await waitFor(page, 'the privacy screen', (s) => button(s, kScreens.Privacy, 'Close'));
    const drawn = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const gl = canvas.getContext('webgl2');
      return { width: canvas.width, context: gl !== null, loading: getComputedStyle(document.getElementById('loading')).display };
    });
    assert.deepStrictEqual(drawn, { width: 540, context: true, loading: 'none' }, 'the canvas has WebGL2 and the loading bar is gone');
    // A blank or one-colour page packs into a few KB; the drawn menu under its privacy card does not.
    const picture = await page.screenshot();
    assert.ok(picture.length > 30000, `the page shows a drawn picture (${picture.length} bytes of PNG)`);

    const name = now.profile.name;
    await tap(cdp, button(now, kScreens.Privacy, 'Close'), 1);
    now = await waitFor(page, 'the menu without the privacy screen', (s) => !screen(s, kScreens.Privacy) && screen(s, kScreens.MainMenu));
    const play = screen(now, kScreens.MainMenu).buttons.find((b) => /play/i.test(b.name));
    assert.ok(play, `the menu has a play button: ${JSON.stringify(screen(now, kScreens.MainMenu).buttons)}`);
    await tap(cdp, play, 2);
    now = await waitFor(page, 'the match clock', (s) => s.clock > 0 && s.human && !s.human.falling, 60000);

    // Opposite swipes give opposite directions, a perpendicular one a perpendicular direction.
    await swipe(page, cdp, 120, 0, 3);
    const right = await steering(page, now.human.input);
    await swipe(page, cdp, -120, 0, 4);
    const left = await steering(page, right);
    await swipe(page, cdp, 0, -120, 5);
    const up = await steering(page, left);
    const dot = (a, b) => a[0] * b[0] + a[1] * b[1];
    assert.ok(dot(right, left) < 0, `left turns against right: ${right} then ${left}`);
    assert.ok(Math.abs(dot(left, up)) < 1e-3 && (up[0] !== 0 || up[1] !== 0), `up is across: ${left} then ${up}`);

    // The profile comes back from IndexedDB after a reload.
    const before = (await state(page)).profile;
    assert.strictEqual(before.name, name);
    await page.reload();
    await firstFrame(page);
    now = await waitFor(page, 'the menu after the reload', (s) => screen(s, kScreens.MainMenu) && s.profile);
    assert.deepStrictEqual(now.profile, before, 'the reload keeps the profile');
    assert.ok(!screen(now, kScreens.Privacy), 'the privacy answer is kept too');

    // A mouse is a finger too, as on a desktop browser: a click on Play leaves the menu.
    const again = screen(now, kScreens.MainMenu).buttons.find((b) => /play/i.test(b.name));
    await page.mouse.click(again.x, again.y);
    await waitFor(page, 'the menu to go after a click', (s) => !screen(s, kScreens.MainMenu), 10000);

    assert.deepStrictEqual(problems, [], 'the console shows no errors');
    console.log('browser: all checks passed');
  } finally {
    await close();
  }
}

run().catch((error) => {
  console.error(`browser: FAILED ${error.stack || error}`);
  process.exit(1);
});
