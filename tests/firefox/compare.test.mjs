// Compare in Firefox: a second video opens beside the first, the pair
// syncs on one content frame, steps in step and plays and pauses together,
// closing gives back the single view, and the pair exports as one clip.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchFirefox, openPlayerInFirefox, downloadInFirefox } from '../lib/firefox.mjs';
import { decodedFrame, inspectClip } from '../lib/clips.mjs';
import { playerSuite } from '../page/suite.mjs';
import { pauseAt, pressKey } from '../lib/gestures.mjs';
import {
  SECOND_VIDEO, framesSideBySide, hueOf, openPair, pauseVideoAt, pictureShown, playBothAWhile, shownCounters, syncPair,
} from '../lib/compare.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });

test('two 60 fps videos synced on one content frame step in step, play and pause together, and closing brings back the single view', async (t) => {
  const { page, problems } = await suite.open(t);
  await openPair(page);
  assert.deepEqual(await page.$$eval('#stage .compare-name', (names) => names.map((name) => name.textContent)),
    ['A · count-60a.webm', 'B · count-60b.webm']);
  const looped = await page.$eval('#v', (video) => video.loop);
  await playBothAWhile(page);
  await pauseAt(page, 100.5 / 60);
  await pauseVideoAt(page, SECOND_VIDEO, 63.5 / 60);
  await syncPair(page);
  assert.equal(await page.$eval('#stage .compare-offset', (offset) => offset.textContent), 'In sync, B −0.62 s');
  assert.deepEqual(await shownCounters(page), [400, 400]);
  for (let step = 0; step < 100; step += 1) await pressKey(page, '.');
  assert.deepEqual(await shownCounters(page), [800, 800]);
  await pressKey(page, 'k');
  await framesSideBySide(page, 60, (pair) => pair);
  await pressKey(page, 'k');
  const [a, b] = await shownCounters(page);
  assert.ok(Math.abs(a - b) <= 4 && a > 800, `paused at ${a}, ${b}`);
  await page.click('#stage .compare-bar button[aria-label="Close the compare view"]');
  assert.deepEqual(await page.$eval('#stage', (stage) => [stage.className, stage.children.length, getComputedStyle(stage).display]),
    ['', 3, 'block']);
  assert.equal(await page.$eval('#v', (video) => video.loop), looped);
  assert.deepEqual(problems, []);
});

// As in Chromium: the middle of the last 30 frames, after two seconds together, a busy
// machine holding one video up a frame now and then.
for (const rate of [1, 0.25]) {
  test(`playing at ${rate}×, the pair synced on one content frame stays on it in Firefox too`, async (t) => {
    const { page } = await suite.open(t);
    await openPair(page);
    await playBothAWhile(page);
    await pauseAt(page, 100.5 / 60);
    await pauseVideoAt(page, SECOND_VIDEO, 63.5 / 60);
    await syncPair(page);
    await page.select('#speed', rate === 1 ? '1' : '.25');
    await page.$eval('#speed', (select) => select.blur());
    // Both stand at their frames: sent there again, the one landing first played on ahead.
    const seekingAsPlayed = page.evaluate((selector) => Promise.all([document.querySelector('#v'), document.querySelector(selector)]
      .map((video) => new Promise((resolve) => video.addEventListener('play', () => resolve(video.seeking), { once: true })))), SECOND_VIDEO);
    await pressKey(page, 'k');
    assert.deepEqual(await seekingAsPlayed, [false, false], 'seeking as each began to play');
    const pairs = await framesSideBySide(page, 120, ([a, b]) => [Math.round(a * 60), Math.round(b * 60) + 37]);
    await pressKey(page, 'k');
    const apart = pairs.slice(-30).map(([a, b]) => Math.abs(a - b)).sort((x, y) => x - y);
    assert.ok(apart[15] <= 1, `frames apart ${JSON.stringify(apart)} in ${JSON.stringify(pairs.slice(-30))}`);
  });
}

test('in Firefox ● Pair clip records the next 10 s of the synced pair, both pictures side by side, and the clip plays, lasts its range and seeks', async (t) => {
  const { page, problems } = await suite.open(t);
  await openPair(page);
  await page.evaluate(() => document.activeElement.blur());
  await pressKey(page, 'v');
  await pauseAt(page, 1.5);
  await pauseVideoAt(page, SECOND_VIDEO, 2);
  await pictureShown(page, SECOND_VIDEO);
  await syncPair(page);
  const file = await downloadInFirefox(page, (p) => p.click('#stage .compare-bar button[aria-label^="Export the pair as one clip"]'));
  assert.equal(file.name, 'replay-count-60a-count-60b-0001-0011.webm');
  const clip = await inspectClip(page, file.bytes, 'video/webm');
  assert.ok(clip.plays, 'the clip plays');
  assert.ok(Math.abs(clip.duration - 10) <= 0.2, `duration ${clip.duration}`);
  assert.ok(clip.seekable && clip.seekable[0] === 0 && Math.abs(clip.seekable[1] - clip.duration) < 0.05, `seekable ${clip.seekable}`);
  // Below the counters' blocks, each half its own video's colour.
  const frame = decodedFrame(file.bytes, 5, 320);
  const halves = [frame.at([0.25, 0.55]), frame.at([0.75, 0.55])];
  assert.deepEqual(halves.map(hueOf), ['first', 'second'], `the halves' pixels ${JSON.stringify(halves)}`);
  assert.deepEqual(problems, []);
});
