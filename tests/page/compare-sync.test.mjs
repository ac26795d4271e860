// Two videos in step: "Sync here" fixes their offset, and from then one set
// of controls drives both, frame for frame, at any speed, whatever their
// frame rates, and a slow-motion capture told its rate runs in real time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { pauseAt, pressKey, videoState } from '../lib/gestures.mjs';
import {
  PAIR, SECOND_VIDEO, bothSettled, openCompare, openPair, pauseVideoAt, pictureShown, playBothAWhile, shownCounters, syncPair, framesSideBySide,
} from '../lib/compare.mjs';

const suite = playerSuite();

// The 60 fps pair on the same content frame: 100 of the first, 63 of the second.
async function syncedPair(t, { first = PAIR.first, second = PAIR.second, at = [100.5 / 60, 63.5 / 60], capture = null } = {}) {
  const { page, problems } = await suite.open(t);
  await openPair(page, first, second);
  await playBothAWhile(page);
  await pauseAt(page, at[0]);
  await pauseVideoAt(page, SECOND_VIDEO, at[1]);
  if (capture) {
    await page.fill('#stage .compare-bar input[aria-label="B: captured at, frames a second"]', String(capture));
    await page.press('#stage .compare-bar input[aria-label="B: captured at, frames a second"]', 'Tab');
  }
  await syncPair(page);
  return { page, problems };
}

const offsetShown = (page) => page.textContent('#stage .compare-offset');

test('synced on one content frame, the pair steps, jumps and pauses on the same frame, and the offset is shown', async (t) => {
  const { page, problems } = await syncedPair(t);
  assert.equal(await offsetShown(page), 'In sync, B −0.62 s');
  assert.deepEqual(await shownCounters(page), [400, 400]);
  for (let step = 1; step <= 100; step += 1) {
    await pressKey(page, '.');
    if (step % 25 === 0) assert.deepEqual(await shownCounters(page), [400 + 4 * step, 400 + 4 * step], `step ${step}`);
  }
  for (let step = 0; step < 10; step += 1) await pressKey(page, ',');
  assert.deepEqual(await shownCounters(page), [760, 760]);
  const MOVES = [
    { name: 'l', act: () => pressKey(page, 'l'), to: 760 + 2400 },
    { name: '-10s', act: () => page.click('#back'), to: 760 },
    { name: '→', act: () => pressKey(page, 'ArrowRight'), to: 760 + 1200 },
  ];
  for (const { name, act, to } of MOVES) {
    await act();
    assert.deepEqual(await shownCounters(page), [to, to], name);
  }
  assert.deepEqual(problems, []);
});

for (const rate of [1, 0.25]) {
  test(`played together at ${rate}×, the frames shown differ by at most one, also once paused`, async (t) => {
    const { page } = await syncedPair(t);
    await page.selectOption('#speed', rate === 1 ? '1' : '.25');
    // The keys go back to the player, as after choosing with the mouse.
    await page.$eval('#speed', (select) => select.blur());
    await pressKey(page, 'k');
    // The first's content frame is its own, the second's 37 on. A busy
    // machine holds up one or the other for a frame now and then, so the
    // figure is the middle one of the last 30, after two seconds together.
    const pairs = await framesSideBySide(page, 120, ([a, b]) => [Math.round(a * 60), Math.round(b * 60) + 37]);
    const apart = pairs.slice(-30).map(([a, b]) => Math.abs(a - b)).sort((x, y) => x - y);
    assert.ok(apart[15] <= 1, `frames apart ${JSON.stringify(apart)} in ${JSON.stringify(pairs.slice(-30))}`);
    assert.equal((await videoState(page)).rate, rate);
    await pressKey(page, 'k');
    const [a, b] = await shownCounters(page);
    assert.ok(Math.abs(a - b) <= 4 && a > 400, `paused at ${a} and ${b}`);
  });
}

test('each video alone moves by one of its frames with Alt (the second) or Ctrl+Alt (the first), and the offset follows', async (t) => {
  const { page } = await syncedPair(t);
  await pressKey(page, 'Alt+.');
  assert.deepEqual(await shownCounters(page), [400, 404]);
  assert.equal(await offsetShown(page), 'In sync, B −0.60 s');
  await pressKey(page, 'Control+Alt+,');
  assert.deepEqual(await shownCounters(page), [396, 404]);
  assert.equal(await offsetShown(page), 'In sync, B −0.58 s');
  // The pair steps on from the new offset.
  await pressKey(page, '.');
  assert.deepEqual(await shownCounters(page), [400, 408]);
});

test('the second video\'s own controls drive the pair too, and the first\'s Play/Pause stops both', async (t) => {
  const { page } = await syncedPair(t);
  await page.$eval(SECOND_VIDEO, (video) => video.play());
  await page.waitForFunction(() => !document.querySelector('#v').paused);
  await page.click('#play');
  const [a, b] = await shownCounters(page);
  assert.equal(a, b);
  assert.deepEqual(await page.$eval(SECOND_VIDEO, (video) => video.paused), true);
  // A seek on the second's bar moves the first.
  await page.$eval('#stage .compare-bar input[aria-label="B: where in the video"]', (bar) => {
    bar.value = String(20 + 63.5 / 60);
    bar.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await bothSettled(page);
  const [c, d] = await shownCounters(page);
  assert.equal(c, d);
  assert.equal(d, 4 * (Math.floor((20 + 63.5 / 60) * 60) + 37));
});

test('a 25 fps and a 60 fps video stay on one moment, each on its own frames', async (t) => {
  // Frame 50 of the 25 fps clip and 120 of the 60 fps one show 480.
  const { page } = await syncedPair(t, { first: PAIR.at25, second: PAIR.first, at: [50.5 / 25, 120.5 / 60] });
  assert.deepEqual(await shownCounters(page), [480, 480]);
  for (let step = 1; step <= 10; step += 1) await pressKey(page, '.');
  // The first's frame lasts 9.6 of the counter's steps, the second's 4: they overlap.
  const [a, b] = await shownCounters(page);
  assert.equal(a, 576);
  assert.ok(b > a - 4 && b < a + 9.6, `second at ${b}`);
  await pressKey(page, 'k');
  await framesSideBySide(page, 30, (times) => times);
  await pressKey(page, 'k');
  const [c, d] = await shownCounters(page);
  // Paused together after playing, at most one frame apart: a frame of the
  // second (4 steps) between theirs at most, on either side.
  assert.ok(d >= c - 8 && d <= c + 9.6 + 4 && c > 576, `after playing: ${c}, ${d}`);
});

test('a 240 fps capture told its rate plays in real time beside a real-time video, and stops at its end while the other goes on', async (t) => {
  // The slow clip's frame 400 and the first's frame 100 show 400.
  const { page } = await syncedPair(t, { second: PAIR.slow, at: [100.5 / 60, 400.5 / 30], capture: 240 });
  assert.deepEqual(await shownCounters(page), [400, 400]);
  assert.equal(await page.$eval(SECOND_VIDEO, (video) => video.playbackRate), 8);
  await pressKey(page, 'k');
  await framesSideBySide(page, 30, (times) => times);
  await pressKey(page, 'k');
  const [a, b] = await shownCounters(page);
  assert.ok(a > 400 && Math.abs(a - b) <= 4, `after playing: ${a}, ${b}`);
  // Its 40 s of media last 5 s of real time: from here, 3.3 s.
  await pressKey(page, 'k');
  await page.waitForFunction((selector) => document.querySelector(selector).ended, SECOND_VIDEO);
  assert.equal((await videoState(page)).paused, false, 'the first plays on');
  await pressKey(page, 'k');
  assert.equal((await videoState(page)).paused, true);
});

test('closing the compare view ends the sync: the first loops as before and plays alone again', async (t) => {
  const { page } = await suite.open(t);
  await openCompare(page);
  await page.$eval('#v', (video) => { video.loop = true; });
  const input = await page.$('#stage .compare-bar input[type=file]');
  await input.setInputFiles(PAIR.second);
  await pictureShown(page, SECOND_VIDEO);
  await syncPair(page);
  assert.equal(await page.$eval('#v', (video) => video.loop), false, 'in sync, the first stops at its end');
  await page.click('#stage .compare-bar button[aria-label="Close the compare view"]');
  assert.equal(await page.$eval('#v', (video) => video.loop), true);
  assert.equal(await page.$('#stage .compare-part'), null);
  await pressKey(page, 'k');
  await page.waitForFunction(() => !document.querySelector('#v').paused);
});
