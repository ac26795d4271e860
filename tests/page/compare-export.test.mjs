// The compared pair as one clip: the range of the first video's time, laid
// out as the stage shows the pair, both pictures in it; it plays, lasts its
// range, seeks, and a frame decoded from it shows both videos.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { playerSuite } from './suite.mjs';
import { noteText, pauseAt, pressKey } from '../lib/gestures.mjs';
import { decodedFrame, inspectClip } from '../lib/clips.mjs';
import { SECOND_VIDEO, framePlaces, hueOf, openPair, pauseVideoAt, pictureShown, syncPair } from '../lib/compare.mjs';

const suite = playerSuite();
const BAR = '#stage .compare-bar';
const EXPORT = `${BAR} button[aria-label^="Export the pair as one clip"]`;

// The 60 fps pair, whole and synced, the first at 1.5 s.
async function openSyncedPair(t) {
  const { page, problems } = await suite.open(t);
  await openPair(page);
  await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).blur());
  await pressKey(page, 'v');
  await page.click(EXPORT);
  assert.match(await noteText(page), /^No pair clip was made: sync the two videos first/);
  await pauseAt(page, 1.5);
  await pauseVideoAt(page, SECOND_VIDEO, 2);
  await pictureShown(page, SECOND_VIDEO);
  await syncPair(page);
  return { page, problems };
}

// The pen's yellow, whatever the picture under it.
const isPen = ([r, g, b]) => r > 150 && g > 150 && b < 130;

// A thick line across a video's frame at height y (fractions of its frame);
// gives where its middle lies in the pair's picture, fractions of it.
async function drawAcross(page, selector, y) {
  const [from, to, middle] = await framePlaces(page, selector, [[0.3, y], [0.7, y], [0.5, y]]);
  const size = page.viewportSize();
  await page.mouse.move(from[0] * size.width, from[1] * size.height);
  await page.mouse.down();
  await page.mouse.move(to[0] * size.width, to[1] * size.height, { steps: 8 });
  await page.mouse.up();
  const area = await page.evaluate(() => {
    const stage = document.querySelector('#stage').getBoundingClientRect();
    const bar = document.querySelector('#stage .compare-bar').getBoundingClientRect();
    return { x: stage.x, y: stage.y, width: stage.width, height: stage.height - bar.height };
  });
  return [(middle[0] * size.width - area.x) / area.width, (middle[1] * size.height - area.y) / area.height];
}

test('● Pair clip records the next 10 s of the first video\'s time, both pictures side by side with their drawings, named with both sources', async (t) => {
  const { page, problems } = await openSyncedPair(t);
  await pressKey(page, 'w');
  const drawn = [await drawAcross(page, '#v', 0.7), await drawAcross(page, SECOND_VIDEO, 0.7)];
  const started = page.waitForEvent('download', { timeout: 120000 });
  await page.click(EXPORT);
  const file = await started;
  assert.equal(file.suggestedFilename(), 'replay-count-60a-count-60b-0001-0011.webm');
  const bytes = await readFile(await file.path());
  const clip = await inspectClip(page, bytes, 'video/webm');
  assert.ok(clip.plays, 'the clip plays');
  assert.ok(Math.abs(clip.duration - 10) <= 0.2, `duration ${clip.duration}`);
  assert.ok(clip.seekable && clip.seekable[0] === 0 && Math.abs(clip.seekable[1] - clip.duration) < 0.05, `seekable ${clip.seekable}`);
  assert.ok(Math.abs(clip.at - 1) < 0.05, `seeked to ${clip.at}`);
  // Below the counters' blocks, each half its own video's colour.
  const frame = decodedFrame(bytes, 5, 320);
  assert.deepEqual([frame.at([0.25, 0.55]), frame.at([0.75, 0.55])].map(hueOf), ['first', 'second']);
  const held = decodedFrame(bytes, 1, 640);
  assert.deepEqual(drawn.map((place) => isPen(held.at(place))), [true, true], 'each video\'s drawing over it');
  assert.match(await noteText(page), /^Pair clip saved as replay-count-60a-count-60b-0001-0011\.webm\.$/);
  assert.deepEqual(problems, []);
});

test('the pair clip shows its progress on the drawing strip, and its Cancel stops both videos and leaves no download', async (t) => {
  const { page } = await openSyncedPair(t);
  let downloads = 0;
  page.on('download', () => { downloads += 1; });
  await page.click(EXPORT);
  const cancel = page.locator('#drawtools').getByRole('button', { name: 'Cancel' });
  await cancel.waitFor();
  await page.waitForFunction(() => document.querySelector('#drawtools progress').value > 0);
  assert.equal(await page.getAttribute('#drawtools progress', 'title'), 'replay-count-60a-count-60b-0001-0011.webm');
  await cancel.click();
  await page.waitForFunction(() => document.querySelector('#note').textContent.includes('cancelled'));
  assert.equal(await noteText(page), 'The pair clip was not made: its export was cancelled.');
  assert.equal(await cancel.isVisible(), false);
  assert.deepEqual(await page.evaluate((chosen) => ['#v', chosen].map((selector) => document.querySelector(selector).paused), SECOND_VIDEO), [true, true]);
  assert.equal(downloads, 0);
});
