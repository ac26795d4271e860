// The annotated snapshot on s: the frame at the video's own size with the
// strokes over it, or the strokes alone where the page may not read the frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import {
  videoReady, pauseAt, noteText, drawStroke, download, pressKey, openLocalFile, picturePixels, framePixels,
} from '../lib/gestures.mjs';

const suite = playerSuite();
const CLIP = path.join(fixtures, 'clip.webm');
const CLIP_SIZE = [160, 90];
const CLEAR = [0, 0, 0, 0];

// The edge of a stroke's antialiasing may leave a hair less than full yellow.
function yellow([r, g, b, a]) {
  return r >= 240 && g >= 240 && b <= 15 && a >= 240;
}

// A band of yellow over the stage, zigzagging to the right of the middle,
// and places on the picture as fractions of it: inside the band and beside it.
const BAND = { left: 0.55, right: 0.75, top: 0.3, bottom: 0.4 };
const INSIDE = [0.65, 0.35];
const BESIDE = [[0.65, 0.5], [0.85, 0.35]];

// From the band's top left, across and back row by row down to its bottom.
const BAND_STROKE = [[BAND.left, BAND.top], ...Array.from({ length: 11 }, (_, row) =>
  [row % 2 ? BAND.left : BAND.right, BAND.top + row * (BAND.bottom - BAND.top) / 10])];
// Thick: on the clip's 160×90 frame a thin line is one pixel, drawn once, so
// its edges are only partly yellow.
async function drawBand(page) {
  await pressKey(page, 'w');
  await drawStroke(page, BAND_STROKE, { steps: 4 });
}

// Presses s and gives the downloaded file's name, and its size and pixels at
// the given places as decoded by the browser.
async function snapshot(page, places) {
  const { name, bytes } = await download(page, (p) => pressKey(p, 's'));
  return { name, ...await picturePixels(page, bytes, places) };
}

test('a local file gives its frame at the clip\'s size with the stroke where it was drawn', async (t) => {
  const { page } = await suite.open(t);
  await openLocalFile(page, CLIP);
  await pauseAt(page, 5);
  await drawBand(page);
  const frame = await framePixels(page, [INSIDE, ...BESIDE]);
  assert.ok(!yellow(frame[0]), 'the frame itself is not yellow in the band');
  const shot = await snapshot(page, [INSIDE, ...BESIDE]);
  assert.equal(shot.name, 'replay-00-05.png');
  assert.deepEqual(shot.size, CLIP_SIZE);
  assert.ok(yellow(shot.pixels[0]), `${shot.pixels[0]} in the band`);
  assert.deepEqual(shot.pixels.slice(1), frame.slice(1));
  assert.equal(await noteText(page), 'Snapshot saved as replay-00-05.png.');
});

// The demo clip comes from another site without leave to read it; an embed
// shows another site's player. Either way the drawing is saved alone: the
// embed's is empty, as drawings stay with the clip they were made on.
const FORBIDDEN = [
  {
    name: 'a clip from another site',
    at: 12,
    then: async () => {},
    file: 'replay-00-12.png',
    size: CLIP_SIZE,
    drawn: true,
    why: /^Snapshot saved as replay-00-12\.png, with the drawing alone: .*clip from another site.*\.$/,
  },
  {
    name: 'a video-service embed',
    at: 7,
    then: async (page) => {
      await page.fill('#url', 'https://youtu.be/dQw4w9WgXcQ');
      await page.click('#load');
      await page.locator('#stage iframe').waitFor();
      // Out of the address field, so that s is a shortcut again.
      await page.locator('#panel h2').click();
    },
    // Named by the embed's video, as its time cannot be read.
    file: 'replay-dQw4w9WgXcQ.png',
    size: [640, 360],
    drawn: false,
    why: /^Snapshot saved as replay-dQw4w9WgXcQ\.png, with the drawing alone: .*embedded player.*\.$/,
  },
];

// Drawn at the moment of the snapshot, as a drawing shows from its own time.
for (const { name, at, then, file, size, drawn, why } of FORBIDDEN) {
  test(`${name} gives the drawing alone, and the note says why`, async (t) => {
    const { page } = await suite.open(t);
    await videoReady(page);
    await pauseAt(page, at);
    await drawBand(page);
    await then(page);
    const shot = await snapshot(page, [INSIDE, ...BESIDE]);
    assert.equal(shot.name, file);
    assert.deepEqual(shot.size, size);
    if (drawn) {
      assert.ok(yellow(shot.pixels[0]), `${shot.pixels[0]} in the band`);
    } else {
      assert.deepEqual(shot.pixels[0], CLEAR);
    }
    assert.deepEqual(shot.pixels.slice(1), [CLEAR, CLEAR]);
    assert.match(await noteText(page), why);
  });
}
