// Keyboard shortcuts: where keys are left to the field that has focus, frame
// steps, taking back strokes and the list of shortcuts. A key that does what
// a button does is tested with that button.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { root } from '../lib/launcher.mjs';
import { playerSuite } from './suite.mjs';
import {
  videoReady, playing, pauseAt, seekBy, pressKey, drawStroke, videoState, noteText, surfaceDigest,
} from '../lib/gestures.mjs';

const suite = playerSuite();
// tests/fixtures/clip.webm runs at 25 frames a second.
const CLIP_FRAME = 1 / 25;

// Resolves once the browser has shown three frames of the clip one after
// another, a frame apart each: what the page learns the frame length from.
function steadyFrames(page) {
  return page.evaluate((frameLength) => new Promise((resolve) => {
    const video = document.querySelector('#v');
    let last = null;
    let neighbours = 0;
    const seen = (now, frame) => {
      const next = last !== null && frame.presentedFrames === last.presentedFrames + 1
        && Math.abs(frame.mediaTime - last.mediaTime - frameLength) < 1e-4;
      neighbours = next ? neighbours + 1 : 0;
      if (neighbours === 2) {
        resolve();
        return;
      }
      last = frame;
      video.requestVideoFrameCallback(seen);
    };
    video.requestVideoFrameCallback(seen);
  }), CLIP_FRAME);
}

test('Space on a focused button does what the button does, once', async (t) => {
  const { page } = await suite.open(t);
  await playing(page);
  await page.focus('#play');
  await pressKey(page, ' ');
  assert.equal((await videoState(page)).paused, true);
  await pressKey(page, ' ');
  await playing(page);
  await page.locator('#panel .item', { hasText: 'Speed 0.25x' }).focus();
  await pressKey(page, ' ');
  assert.equal(await noteText(page), 'Speed 0.25x — active');
  assert.deepEqual(await videoState(page).then(({ rate, paused }) => ({ rate, paused })), { rate: 0.25, paused: false });
});

const FRAME_STEPS = [
  { name: 'the clip\'s own frame timing', step: CLIP_FRAME, timed: true, beforeLoad: null },
  // A seek between two frames, as a user makes, must not teach a shorter frame.
  { name: 'the clip\'s own frame timing after play, seek and play again', step: CLIP_FRAME, timed: true, seekTo: 20.013 },
  {
    name: 'a thirtieth of a second where the browser gives no frame timing',
    step: 1 / 30,
    timed: false,
    beforeLoad: () => { delete HTMLVideoElement.prototype.requestVideoFrameCallback; },
  },
];

for (const { name, step, timed, seekTo, beforeLoad = null } of FRAME_STEPS) {
  test(`, and . pause and step whole frames, to the middle of each, by ${name}`, async (t) => {
    const { page } = await suite.open(t, null, { beforeLoad });
    await playing(page);
    if (seekTo) {
      await steadyFrames(page);
      await page.evaluate((time) => { document.querySelector('#v').currentTime = time; }, seekTo);
      await videoReady(page);
      await playing(page);
    }
    if (timed) await steadyFrames(page);
    let at = await seekBy(page, (p) => pressKey(p, '.'));
    assert.equal((await videoState(page)).paused, true);
    for (const [key, frames] of [...Array(10).fill(['.', 1]), [',', -1], [',', -1]]) {
      const next = await seekBy(page, (p) => pressKey(p, key));
      assert.ok(Math.abs(next - (at + frames * step)) < 1e-5, `${key} landed at ${next}, from ${at}`);
      assert.ok(Math.abs((next / step) % 1 - 0.5) < 1e-3, `${next} is not in the middle of a frame`);
      at = next;
    }
  });
}

test('Ctrl+Z takes back the last stroke only, c clears the drawing as one more step, and redo goes forward again', async (t) => {
  const { page } = await suite.open(t);
  // Paused, so that every stroke shows from its moment to the end.
  await videoReady(page);
  await pauseAt(page, 15);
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
  await pressKey(page, 'ControlOrMeta+z');
  assert.equal(await surfaceDigest(page), pictures[2]);
  await pressKey(page, 'ControlOrMeta+z');
  assert.equal(await surfaceDigest(page), pictures[1]);
  await pressKey(page, 'ControlOrMeta+Shift+z');
  assert.equal(await surfaceDigest(page), pictures[2]);
  await pressKey(page, 'ControlOrMeta+z');
  await drawStroke(page, STROKES[2]);
  const redrawn = await surfaceDigest(page);
  // A new stroke ends what could be redone.
  await pressKey(page, 'ControlOrMeta+Shift+z');
  assert.equal(await surfaceDigest(page), redrawn);
  await pressKey(page, 'c');
  assert.equal(await noteText(page), 'Clear drawing — active');
  assert.equal(await surfaceDigest(page), pictures[0]);
  await pressKey(page, 'ControlOrMeta+z');
  assert.equal(await surfaceDigest(page), redrawn);
  await pressKey(page, 'Control+y');
  assert.equal(await surfaceDigest(page), pictures[0]);
});

test('the shortcut list is hidden until ? and goes with ? or Escape, leaving the layout be', async (t) => {
  const { page } = await suite.open(t);
  const layout = () => page.evaluate(() => [document.body.scrollHeight,
    ...['header', '#stage', '#panel', '.bar'].map((s) => JSON.stringify(document.querySelector(s).getBoundingClientRect()))]);
  const before = await layout();
  const list = page.locator('#shortcuts');
  assert.equal(await list.isVisible(), false);
  await pressKey(page, '?');
  assert.equal(await list.isVisible(), true);
  const text = await list.textContent();
  for (const words of ['Keyboard shortcuts', 'Space', 'Play / pause', 'Ctrl+Z', 'Undo', 'Ctrl+Shift+Z', 'Redo']) {
    assert.ok(text.includes(words), words);
  }
  await pressKey(page, '?');
  assert.equal(await list.isVisible(), false);
  await pressKey(page, '?');
  await pressKey(page, 'Escape');
  assert.equal(await list.isVisible(), false);
  assert.deepEqual(await layout(), before);
});

// Keys that belong to the focused field or control, or held with Ctrl, Alt or ⌘.
const LEFT_ALONE = [
  { name: 'typing in the address field', focus: '#url', keys: ['ControlOrMeta+z', ...'kjl,.rfcs? ', 'ArrowLeft', 'Enter'] },
  // Its own keys only: the rest are the page's (tests/page/focus.test.mjs).
  { name: 'the volume slider', focus: '#vol', keys: ['ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp'] },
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
    for (const key of keys) await pressKey(page, key);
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

// The first key of a row: of the README's table (`=` or `+`, … → =) or of
// the list (Ctrl+Alt+1 … 9 → Ctrl+Alt+1).
const firstKey = (text) => text.replace(/`/g, '').replace(/\(.*?\)/g, '').trim().split(/,? | or /)[0];

test('the shortcut list gives its keys in the order of the README\'s table, Esc last', async (t) => {
  const readme = await readFile(path.join(root, 'README.md'), 'utf8');
  const table = readme.slice(readme.indexOf('## Keyboard shortcuts'), readme.indexOf('### Drawing'));
  const documented = table.split('\n').filter((line) => line.startsWith('| ') && !line.startsWith('| Key |'))
    .map((line) => line.split(' | ')[0].slice(2))
    // The row of keys the analyst assigns shows only once one is.
    .filter((cell) => !cell.startsWith('a key'))
    .map(firstKey);
  const { page } = await suite.open(t);
  await pressKey(page, '?');
  const listed = await page.$$eval('#shortcuts tr', (rows) => rows.filter((row) => !row.hidden).map((row) => row.cells[0].textContent));
  let at = -1;
  for (const key of documented) {
    const found = listed.findIndex((shown, i) => i > at && firstKey(shown) === key);
    assert.ok(found > at, `${key} after ${listed[at]} in ${listed.join(' ')}`);
    at = found;
  }
  assert.equal(firstKey(listed.at(-1)), 'Esc');
  assert.ok(listed.every((shown) => table.replace(/`/g, '').includes(firstKey(shown))), listed.join(' '));
});
