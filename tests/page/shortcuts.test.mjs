// Keyboard shortcuts: what each key does, where keys are left to the field
// that has focus, frame steps, taking back strokes and the list of shortcuts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt, videoState, noteText } from './suite.mjs';

const suite = playerSuite();
// tests/fixtures/clip.webm runs at 25 frames a second.
const CLIP_FRAME = 1 / 25;

function playing(page) {
  return page.waitForFunction(() => {
    const video = document.querySelector('#v');
    return !video.paused && video.readyState >= 3;
  });
}

// Presses a key and gives the time at which the seek it causes lands.
async function pressAndLand(page, key) {
  const landed = page.evaluate(() => new Promise((resolve) => {
    const video = document.querySelector('#v');
    video.addEventListener('seeked', () => resolve(video.currentTime), { once: true });
  }));
  await page.keyboard.press(key);
  return landed;
}

// Resolves once the browser has shown two neighbouring frames of the clip,
// from which the page learns the clip's frame length.
function neighbouringFrames(page) {
  return page.evaluate((frameLength) => new Promise((resolve) => {
    const video = document.querySelector('#v');
    let last = null;
    const seen = (now, frame) => {
      if (last !== null && Math.abs(frame.mediaTime - last - frameLength) < 1e-4) {
        resolve();
        return;
      }
      last = frame.mediaTime;
      video.requestVideoFrameCallback(seen);
    };
    video.requestVideoFrameCallback(seen);
  }), CLIP_FRAME);
}

// A digest of the whole drawing surface, to tell pictures apart exactly.
function surfaceDigest(page) {
  return page.evaluate(async () => {
    const canvas = document.querySelector('#stage canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  });
}

// Draws through the given points, fractions of the stage's box.
async function drawStroke(page, points) {
  const box = await page.locator('#stage canvas').boundingBox();
  const at = ([fx, fy]) => [box.x + fx * box.width, box.y + fy * box.height];
  await page.mouse.move(...at(points[0]));
  await page.mouse.down();
  for (const point of points.slice(1)) {
    await page.mouse.move(...at(point), { steps: 6 });
  }
  await page.mouse.up();
}

for (const key of [' ', 'k']) {
  test(`${key === ' ' ? 'Space' : key} pauses the playing clip and starts it again`, async (t) => {
    const { page } = await suite.open(t);
    await playing(page);
    await page.keyboard.press(key);
    assert.equal((await videoState(page)).paused, true);
    await page.keyboard.press(key);
    await playing(page);
  });
}

test('Space on a focused button does what the button does, once', async (t) => {
  const { page } = await suite.open(t);
  await playing(page);
  await page.focus('#play');
  await page.keyboard.press(' ');
  assert.equal((await videoState(page)).paused, true);
  await page.keyboard.press(' ');
  await playing(page);
  await page.locator('#panel .item', { hasText: 'Speed 0.25x' }).focus();
  await page.keyboard.press(' ');
  assert.equal(await noteText(page), 'Speed 0.25x — active');
  assert.deepEqual(await videoState(page).then(({ rate, paused }) => ({ rate, paused })), { rate: 0.25, paused: false });
});

const JUMPS = [
  { key: 'j', to: 5 },
  { key: 'l', to: 25 },
  { key: 'ArrowLeft', to: 10 },
  { key: 'ArrowRight', to: 20 },
];

test('j, l and the arrow keys jump 10 and 5 seconds from 15', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  for (const { key, to } of JUMPS) {
    await pauseAt(page, 15);
    assert.equal(await pressAndLand(page, key), to, key);
  }
});

const FRAME_STEPS = [
  { name: 'the clip\'s own frame timing', step: CLIP_FRAME, timed: true, beforeLoad: null },
  {
    name: 'a thirtieth of a second where the browser gives no frame timing',
    step: 1 / 30,
    timed: false,
    beforeLoad: () => { delete HTMLVideoElement.prototype.requestVideoFrameCallback; },
  },
];

for (const { name, step, timed, beforeLoad } of FRAME_STEPS) {
  test(`, and . pause and step one frame by ${name}`, async (t) => {
    const { page } = await suite.open(t, null, { beforeLoad });
    await playing(page);
    if (timed) await neighbouringFrames(page);
    const from = await pressAndLand(page, '.');
    assert.equal((await videoState(page)).paused, true);
    const steps = [['.', 1], [',', 0], [',', -1]];
    for (const [key, frames] of steps) {
      const at = await pressAndLand(page, key);
      assert.ok(Math.abs(at - (from + frames * step)) < 1e-5, `${key} landed at ${at}, from ${from}`);
    }
  });
}

test('r replays the last 10 seconds slowly and says so', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await pauseAt(page, 30);
  const at = await pressAndLand(page, 'r');
  assert.ok(at >= 20 && at < 20.5, `landed at ${at}`);
  await playing(page);
  assert.equal((await videoState(page)).rate, 0.25);
  assert.equal(await noteText(page), 'Replay -10s slow — active');
});

test('f shows the stage full screen', async (t) => {
  const { page } = await suite.open(t);
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
});

test('Ctrl+Z takes back the last stroke only, c clears the drawing as one more step, and redo goes forward again', async (t) => {
  const { page } = await suite.open(t);
  const pictures = [await surfaceDigest(page)];
  // Each stroke crosses the one before, so a wrong redraw would show.
  const STROKES = [
    [[0.1, 0.2], [0.6, 0.2], [0.6, 0.6]],
    [[0.3, 0.1], [0.3, 0.8], [0.8, 0.8]],
    [[0.1, 0.7], [0.9, 0.1]],
  ];
  for (const points of STROKES) {
    await drawStroke(page, points);
    pictures.push(await surfaceDigest(page));
  }
  assert.equal(new Set(pictures).size, 4);
  await page.keyboard.press('ControlOrMeta+z');
  assert.equal(await surfaceDigest(page), pictures[2]);
  await page.keyboard.press('ControlOrMeta+z');
  assert.equal(await surfaceDigest(page), pictures[1]);
  await page.keyboard.press('ControlOrMeta+Shift+z');
  assert.equal(await surfaceDigest(page), pictures[2]);
  await page.keyboard.press('ControlOrMeta+z');
  await drawStroke(page, STROKES[2]);
  const redrawn = await surfaceDigest(page);
  // A new stroke ends what could be redone.
  await page.keyboard.press('ControlOrMeta+Shift+z');
  assert.equal(await surfaceDigest(page), redrawn);
  await page.keyboard.press('c');
  assert.equal(await noteText(page), 'Clear drawing — active');
  assert.equal(await surfaceDigest(page), pictures[0]);
  await page.keyboard.press('ControlOrMeta+z');
  assert.equal(await surfaceDigest(page), redrawn);
  await page.keyboard.press('Control+y');
  assert.equal(await surfaceDigest(page), pictures[0]);
});

test('the shortcut list is hidden until ? and goes with ? or Escape, leaving the layout be', async (t) => {
  const { page } = await suite.open(t);
  const layout = () => page.evaluate(() => [document.body.scrollHeight,
    ...['header', '#stage', '#panel', '.bar'].map((s) => JSON.stringify(document.querySelector(s).getBoundingClientRect()))]);
  const before = await layout();
  const list = page.locator('#shortcuts');
  assert.equal(await list.isVisible(), false);
  await page.keyboard.press('?');
  assert.equal(await list.isVisible(), true);
  const text = await list.textContent();
  for (const words of ['Keyboard shortcuts', 'Space', 'Play / pause', 'Ctrl+Z', 'Undo', 'Ctrl+Shift+Z', 'Redo']) {
    assert.ok(text.includes(words), words);
  }
  await page.keyboard.press('?');
  assert.equal(await list.isVisible(), false);
  await page.keyboard.press('?');
  await page.keyboard.press('Escape');
  assert.equal(await list.isVisible(), false);
  assert.deepEqual(await layout(), before);
});

// Keys that belong to the focused field, or held with Ctrl, Alt or ⌘.
const LEFT_ALONE = [
  { name: 'typing in the address field', focus: '#url', keys: ['ControlOrMeta+z', ...'kjl,.rfcs? ', 'ArrowLeft', 'Enter'] },
  { name: 'the volume slider', focus: '#vol', keys: ['ArrowLeft', 'ArrowRight', 'k'] },
  { name: 'a modifier held', focus: null, keys: ['Control+k', 'Alt+j', 'Control+ArrowRight', 'Alt+.', 'Meta+f', 'Alt+?'] },
];

for (const { name, focus, keys } of LEFT_ALONE) {
  test(`no shortcut acts for ${name}`, async (t) => {
    const { page } = await suite.open(t);
    await videoReady(page);
    await pauseAt(page, 15);
    await drawStroke(page, [[0.2, 0.2], [0.7, 0.6]]);
    const drawn = await surfaceDigest(page);
    const note = await noteText(page);
    let downloads = 0;
    page.on('download', () => { downloads += 1; });
    if (focus) await page.focus(focus);
    for (const key of keys) await page.keyboard.press(key);
    if (focus === '#url') assert.equal(await page.inputValue('#url'), 'kjl,.rfcs? ');
    const state = await videoState(page);
    assert.deepEqual({ time: state.time, paused: state.paused, rate: state.rate }, { time: 15, paused: true, rate: 1 });
    assert.equal(await surfaceDigest(page), drawn);
    assert.equal(await noteText(page), note);
    assert.equal(await page.locator('#shortcuts').isVisible(), false);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    assert.equal(downloads, 0);
  });
}
