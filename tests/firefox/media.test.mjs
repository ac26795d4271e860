// The player's sound, sources and frame steps in Firefox: the volume slider
// and m unmute, a chosen clip keeps the choice, a site's leave to read its
// clip is asked for, and steps on a 60 fps clip visit every frame once.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { openLocalFile, pauseAt, playing, playingPast, pressKey, videoState } from '../lib/gestures.mjs';
import { FRAMES_60, frameAfter, framesVisited } from '../lib/frames.mjs';
import { startMediaServer } from '../lib/media-server.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });
const PRESSES = 120;
let media;
before(async () => { media = await startMediaServer(); });
after(() => media?.stop());

const sound = (page) => videoState(page).then(({ volume, muted }) => ({ volume, muted }));

test('the volume slider turns the sound on, m off and on again, and a chosen file keeps it', async (t) => {
  const { page } = await suite.open(t);
  await playing(page);
  assert.deepEqual(await sound(page), { volume: 1, muted: true });
  await page.focus('#vol');
  await pressKey(page, 'ArrowLeft');
  assert.deepEqual(await sound(page), { volume: 0.75, muted: false });
  await page.evaluate(() => document.activeElement.blur());
  for (const muted of [true, false]) {
    await pressKey(page, 'm');
    assert.deepEqual(await sound(page), { volume: 0.75, muted });
  }
  await openLocalFile(page, path.join(fixtures, 'clip.webm'));
  await playing(page);
  assert.deepEqual(await sound(page), { volume: 0.75, muted: false });
  assert.equal(await page.evaluate(() => document.querySelector('#v').loop), false);
});

// Whether the page may read the video's picture now.
const pictureReadable = (page) => page.evaluate(() => {
  const pen = new OffscreenCanvas(1, 1).getContext('2d');
  pen.drawImage(document.querySelector('#v'), 0, 0, 1, 1);
  try {
    pen.getImageData(0, 0, 1, 1);
    return true;
  } catch {
    return false;
  }
});

for (const { name, path: clipPath, readable } of [
  { name: 'a site that allows it', path: '/open/clip.webm', readable: true },
  { name: 'a site that does not', path: '/clip.webm', readable: false },
]) {
  test(`a clip from ${name} is asked for leave to read its picture, and plays`, async (t) => {
    const { page } = await suite.open(t, null, { through: [media.origin] });
    await page.$eval('#url', (field, address) => { field.value = address; }, media.origin + clipPath);
    await page.click('#load');
    await playing(page);
    await page.waitForFunction(() => document.querySelector('#note').textContent === 'Playing clip.webm.');
    assert.equal(await page.evaluate(() => document.querySelector('#v').crossOrigin), readable ? 'anonymous' : null);
    assert.equal(await pictureReadable(page), readable);
  });
}

const run = (from, count, by) => Array.from({ length: count }, (_, i) => from + (i + 1) * by);

test(`${PRESSES} presses of . and then of , at 60 fps visit every frame once each way`, async (t) => {
  const { page } = await suite.open(t);
  await openLocalFile(page, FRAMES_60);
  await playingPast(page, 1.5);
  const first = await frameAfter(page, (p) => pauseAt(p, 0.3));
  assert.deepEqual(await framesVisited(page, '.', PRESSES), run(first, PRESSES, 1));
  assert.deepEqual(await framesVisited(page, ',', PRESSES), run(first + PRESSES, PRESSES, -1));
});
