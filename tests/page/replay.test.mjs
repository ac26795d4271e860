// The replay panel and the drawing layer over the stage.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import {
  videoReady, playing, pauseAt, seekBy, pressKey, videoState, noteText, keyPress, surfaceBox, drawStroke, surfacePixels, drawnPixelCount,
} from '../lib/gestures.mjs';

const suite = playerSuite();

const FIRST_NOTE = 'Load a local file or paste a video/YouTube URL below. Drivers/codecs inherited from your browser.';
const PANEL_BUTTONS = ['Replay -10s slow', 'Telestrator draw', 'Clear drawing', 'Freeze frame', 'Speed 0.25x'];

function panelButton(page, text) {
  return page.locator('#panel .item', { hasText: text });
}

test('each panel button writes its own note', async (t) => {
  const { page } = await suite.open(t);
  assert.equal(await page.textContent('#panel h2'), 'Sports Replay controls');
  assert.deepEqual(await page.$$eval('#panel .item', (all) => all.map((b) => b.textContent)), PANEL_BUTTONS);
  assert.equal(await noteText(page), FIRST_NOTE);
  for (const text of PANEL_BUTTONS) {
    await panelButton(page, text).click();
    assert.equal(await noteText(page), `${text} — active`);
  }
});

test('Freeze frame pauses; Speed 0.25x slows the clip down and keeps it playing', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await panelButton(page, 'Speed 0.25x').click();
  assert.deepEqual(await videoState(page).then(({ rate, paused }) => ({ rate, paused })), { rate: 0.25, paused: false });
  await panelButton(page, 'Freeze frame').click();
  assert.equal((await videoState(page)).paused, true);
});

const REPLAYS = [
  { from: 4, to: 0 },
  { from: 30, to: 20 },
];

test('slow replay, by its panel button or r, plays the last 10 s again at a quarter speed and says so', async (t) => {
  const REPLAY = [{ name: 'the panel button', act: (page) => panelButton(page, 'Replay -10s slow').click() }, keyPress('r')];
  for (const trigger of REPLAY) {
    for (const { from, to } of REPLAYS) {
      await t.test(`by ${trigger.name} from ${from} s`, async (t) => {
        const { page } = await suite.open(t);
        await videoReady(page);
        await pauseAt(page, from);
        // Playback resumes at once, so the time read at the seek's end may be a hair on.
        const at = await seekBy(page, trigger.act);
        assert.ok(at >= to && at < to + 0.5, `landed at ${at}`);
        await playing(page);
        assert.equal((await videoState(page)).rate, 0.25);
        assert.equal(await noteText(page), 'Replay -10s slow — active');
      });
    }
  }
});

const YELLOW = [255, 255, 0, 255];
const CLEAR = [0, 0, 0, 0];

test('a stroke lies under the pointer on the stage as laid out, and ends on release', async (t) => {
  const { page } = await suite.open(t);
  // Drawings show for a while from their moment: on a paused clip, a busy
  // machine's slow test cannot outlast that.
  await videoReady(page);
  await pauseAt(page, 5);
  const box = await surfaceBox(page);
  const stage = await page.locator('#stage').boundingBox();
  assert.deepEqual([box.width, box.height], [stage.width, stage.height]);
  assert.notDeepEqual([box.width, box.height], [640, 360]);
  await drawStroke(page, [[0.2, 0.5], [0.8, 0.5], [0.8, 0.9]], { steps: 8 });
  await page.mouse.move(...box.at([0.4, 0.2]), { steps: 8 });
  const [left, middle, corner, down, off, afterRelease] = await surfacePixels(page,
    [[0.3, 0.5], [0.5, 0.5], [0.8, 0.5], [0.8, 0.7], [0.5, 0.3], [0.4, 0.2]]);
  assert.deepEqual({ left, middle, corner, down }, { left: YELLOW, middle: YELLOW, corner: YELLOW, down: YELLOW });
  assert.deepEqual({ off, afterRelease }, { off: CLEAR, afterRelease: CLEAR });
});

test('a stroke ends when the pointer leaves the drawing', async (t) => {
  const { page } = await suite.open(t);
  // Out below the drawing and back in before the release.
  await drawStroke(page, [[0.2, 0.3], [0.4, 0.3], [0.5, 1.1], [0.6, 0.7]], { steps: 4 });
  const [drawn, afterLeaving] = await surfacePixels(page, [[0.3, 0.3], [0.6, 0.7]]);
  assert.deepEqual({ drawn, afterLeaving }, { drawn: YELLOW, afterLeaving: CLEAR });
});

test('Clear drawing empties the surface and ends the stroke in progress', async (t) => {
  const { page } = await suite.open(t);
  const box = await surfaceBox(page);
  await page.mouse.move(...box.at([0.2, 0.4]));
  await page.mouse.down();
  await page.mouse.move(...box.at([0.6, 0.4]), { steps: 6 });
  assert.ok(await drawnPixelCount(page) > 0);
  // Pressed from the keyboard, so the pointer stays down over the drawing.
  await panelButton(page, 'Clear drawing').focus();
  await pressKey(page, 'Enter');
  assert.equal(await noteText(page), 'Clear drawing — active');
  assert.equal(await drawnPixelCount(page), 0);
  await page.mouse.move(...box.at([0.7, 0.6]), { steps: 6 });
  await page.mouse.up();
  assert.equal(await drawnPixelCount(page), 0);
});

// The speed keys from a slow replay: up and down the drop-down's rates, no
// further than its ends, and back to 1×, the drop-down showing each.
test('< and > step the speed through the drop-down\'s rates and Backspace goes back to 1×', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await pressKey(page, 'r');
  const steps = [['<', 0.25], ['>', 0.5], ['>', 1], ['>', 1.5], ['>', 2], ['>', 2], ['<', 1.5], ['Backspace', 1]];
  for (const [key, rate] of steps) {
    await pressKey(page, key);
    assert.equal((await videoState(page)).rate, rate, key);
    // The drop-down follows the video's ratechange, which comes a moment after.
    await page.waitForFunction((shown) => Number(document.querySelector('#speed').value) === shown, rate);
  }
  assert.equal((await videoState(page)).paused, false);
});
