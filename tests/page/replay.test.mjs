// The replay panel and the drawing layer over the stage.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt, videoState, noteText } from './suite.mjs';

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

for (const { from, to } of REPLAYS) {
  test(`slow replay from ${from} s plays again from ${to} s at a quarter speed`, async (t) => {
    const { page } = await suite.open(t);
    await videoReady(page);
    await pauseAt(page, from);
    const landed = page.evaluate(() => new Promise((resolve) => {
      const video = document.querySelector('#v');
      video.addEventListener('seeked', () => resolve(video.currentTime), { once: true });
    }));
    await panelButton(page, 'Replay -10s slow').click();
    // Playback resumes at once, so the time read at the seek's end may be a hair on.
    const at = await landed;
    assert.ok(at >= to && at < to + 0.5, `landed at ${at}`);
    await page.waitForFunction(() => !document.querySelector('#v').paused);
    assert.equal((await videoState(page)).rate, 0.25);
  });
}

// Pixels of the 640x360 drawing surface under points given as fractions of
// the stage's box.
function surfacePixels(page, points) {
  return page.evaluate((fractions) => {
    const canvas = document.querySelector('#stage canvas');
    const pen = canvas.getContext('2d');
    return fractions.map(([fx, fy]) => Array.from(
      pen.getImageData(Math.floor(fx * canvas.width), Math.floor(fy * canvas.height), 1, 1).data));
  }, points);
}

function drawnPixelCount(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('#stage canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let count = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 0) count += 1;
    return count;
  });
}

const YELLOW = [255, 255, 0, 255];
const CLEAR = [0, 0, 0, 0];

async function stageBox(page) {
  const box = await page.locator('#stage canvas').boundingBox();
  return { ...box, at: (fx, fy) => [box.x + fx * box.width, box.y + fy * box.height] };
}

test('a stroke lies under the pointer on the stage as laid out, and ends on release', async (t) => {
  const { page } = await suite.open(t);
  const box = await stageBox(page);
  const stage = await page.locator('#stage').boundingBox();
  assert.deepEqual([box.width, box.height], [stage.width, stage.height]);
  assert.notDeepEqual([box.width, box.height], [640, 360]);
  await page.mouse.move(...box.at(0.2, 0.5));
  await page.mouse.down();
  await page.mouse.move(...box.at(0.8, 0.5), { steps: 8 });
  await page.mouse.move(...box.at(0.8, 0.9), { steps: 8 });
  await page.mouse.up();
  await page.mouse.move(...box.at(0.4, 0.2), { steps: 8 });
  const [left, middle, corner, down, off, afterRelease] = await surfacePixels(page,
    [[0.3, 0.5], [0.5, 0.5], [0.8, 0.5], [0.8, 0.7], [0.5, 0.3], [0.4, 0.2]]);
  assert.deepEqual({ left, middle, corner, down }, { left: YELLOW, middle: YELLOW, corner: YELLOW, down: YELLOW });
  assert.deepEqual({ off, afterRelease }, { off: CLEAR, afterRelease: CLEAR });
});

test('a stroke ends when the pointer leaves the drawing', async (t) => {
  const { page } = await suite.open(t);
  const box = await stageBox(page);
  await page.mouse.move(...box.at(0.2, 0.3));
  await page.mouse.down();
  await page.mouse.move(...box.at(0.4, 0.3), { steps: 4 });
  await page.mouse.move(box.x + box.width / 2, box.y + box.height + 40, { steps: 4 });
  await page.mouse.move(...box.at(0.6, 0.7), { steps: 4 });
  await page.mouse.up();
  const [drawn, afterLeaving] = await surfacePixels(page, [[0.3, 0.3], [0.6, 0.7]]);
  assert.deepEqual({ drawn, afterLeaving }, { drawn: YELLOW, afterLeaving: CLEAR });
});

test('Clear drawing empties the surface and ends the stroke in progress', async (t) => {
  const { page } = await suite.open(t);
  const box = await stageBox(page);
  await page.mouse.move(...box.at(0.2, 0.4));
  await page.mouse.down();
  await page.mouse.move(...box.at(0.6, 0.4), { steps: 6 });
  assert.ok(await drawnPixelCount(page) > 0);
  // Pressed from the keyboard, so the pointer stays down over the drawing.
  await panelButton(page, 'Clear drawing').focus();
  await page.keyboard.press('Enter');
  assert.equal(await noteText(page), 'Clear drawing — active');
  assert.equal(await drawnPixelCount(page), 0);
  await page.mouse.move(...box.at(0.7, 0.6), { steps: 6 });
  await page.mouse.up();
  assert.equal(await drawnPixelCount(page), 0);
});
