// The player in Firefox: it loads cleanly, plays, jumps, draws, answers its
// keys, steps whole frames of the clip, replays slowly, tags and loops, lays
// out the workspace, and keeps the work.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DEMO_CLIP } from '../lib/browser.mjs';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import {
  playing, playingPast, pauseAt, seekBy, pressKey, pressOnLayout, clickOn, drawStroke, drawnPixelCount, videoState, noteText,
} from '../lib/gestures.mjs';
import { CLIP_LENGTH, openDrawer, eventRows, timelineMarks, covered, WORKSPACE } from '../lib/analysis.mjs';
import { eventsStored, storedRecord } from '../lib/work-store.mjs';

// tests/fixtures/clip.webm runs at 25 frames a second.
const CLIP_FRAME = 1 / 25;

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });

test('the page loads with no console error and plays the demo clip from 3 s', async (t) => {
  const { page, seen, problems } = await suite.open(t);
  await playingPast(page, 3);
  await page.waitForFunction(() => /^00:0[3-9] \/ 00:40 · PLAYING$/.test(document.querySelector('#playclock').textContent));
  // The markup's own load of the clip, not a second one from 3 s.
  assert.ok(seen.media.length > 0 && seen.media.every((address) => address === DEMO_CLIP), seen.media.join(' '));
  assert.deepEqual(seen.unexpected, []);
  assert.deepEqual(problems, []);
});

test('Play/Pause and the ±10 s buttons', async (t) => {
  const { page } = await suite.open(t);
  await playingPast(page, 3);
  await page.click('#play');
  assert.equal((await videoState(page)).paused, true);
  await page.click('#play');
  await playing(page);
  await pauseAt(page, 15);
  assert.equal(await seekBy(page, clickOn('#fwd').act), 25);
  assert.equal(await seekBy(page, clickOn('#back').act), 15);
});

test('a stroke drawn with the mouse shows on the surface, and Clear drawing takes it away', async (t) => {
  const { page } = await suite.open(t);
  await drawStroke(page, [[0.2, 0.3], [0.6, 0.6]]);
  assert.ok(await drawnPixelCount(page) > 100);
  await page.click('#panel .item:nth-of-type(3)');
  assert.equal(await drawnPixelCount(page), 0);
});

const KEYS = [
  { key: 'j', to: 5 },
  { key: 'l', to: 25 },
  { key: 'ArrowLeft', to: 10 },
  { key: 'ArrowRight', to: 20 },
];

test('the keys: k pauses and plays, j, l and the arrows jump, ? shows the list', async (t) => {
  const { page } = await suite.open(t);
  await playingPast(page, 3);
  await pressKey(page, 'k');
  assert.equal((await videoState(page)).paused, true);
  await pressKey(page, 'k');
  await playing(page);
  for (const { key, to } of KEYS) {
    await pauseAt(page, 15);
    assert.equal(await seekBy(page, (p) => pressKey(p, key)), to, key);
  }
  await pressKey(page, '?');
  assert.equal(await page.$eval('#shortcuts', (list) => !list.hidden && list.contains(document.activeElement)), true);
  await pressKey(page, 'Escape');
  assert.equal(await page.$eval('#shortcuts', (list) => list.hidden), true);
});

test('after play, seek and play again, . and , step whole frames of the clip', async (t) => {
  const { page } = await suite.open(t);
  await playingPast(page, 3.5);
  // Between two frames, where a seek's target is no frame's time.
  await seekBy(page, (p) => p.evaluate(() => { document.querySelector('#v').currentTime = 20.013; }));
  await playingPast(page, 20.5);
  const first = await seekBy(page, (p) => pressKey(p, '.'));
  assert.equal((await videoState(page)).paused, true);
  let at = first;
  for (const [key, frames] of [...Array(10).fill(['.', 1]), [',', -1], [',', -1]]) {
    const next = await seekBy(page, (p) => pressKey(p, key));
    assert.ok(Math.abs(next - at - frames * CLIP_FRAME) < 1e-3, `${key} went from ${at} to ${next}`);
    assert.ok(Math.abs((next / CLIP_FRAME) % 1 - 0.5) < 0.01, `${next} is not in the middle of a frame`);
    at = next;
  }
});

test('the slow replay starts 10 s back at a quarter speed and says so', async (t) => {
  const { page } = await suite.open(t);
  await playingPast(page, 3);
  await pauseAt(page, 30);
  const at = await seekBy(page, (p) => p.click('#panel .item:nth-of-type(1)'));
  assert.ok(at >= 20 && at < 20.5, `landed at ${at}`);
  await playingPast(page, at);
  assert.equal((await videoState(page)).rate, 0.25);
  assert.equal(await noteText(page), 'Replay -10s slow — active');
  assert.equal(await page.$eval('#speed', (speed) => speed.value), '.25');
});

test('a key tags an event onto the list and the timeline, Ctrl+Alt and a digit filters them, and the loop wraps from B to A', async (t) => {
  const { page } = await suite.open(t);
  await playingPast(page, 3);
  await openDrawer(page);
  await pauseAt(page, 12);
  await pressKey(page, '2');
  assert.deepEqual(await eventRows(page), [{ time: '00:07.0', code: 'Shot', note: '' }]);
  const [mark] = await timelineMarks(page);
  assert.ok(Math.abs(mark.from - 7 / CLIP_LENGTH) < 0.01 && Math.abs(mark.to - 15 / CLIP_LENGTH) < 0.01, JSON.stringify(mark));
  // The digit row by its place, as an AZERTY layout types it, and Ctrl+Alt with a digit as Firefox passes it on.
  await pauseAt(page, 20);
  await pressOnLayout(page, '&', 'Digit1');
  await page.keyboard.down('Control');
  await page.keyboard.down('Alt');
  await pressKey(page, 'Digit1');
  await page.keyboard.up('Alt');
  await page.keyboard.up('Control');
  assert.deepEqual(await eventRows(page), [{ time: '00:15.0', code: 'Goal', note: '' }]);
  await pauseAt(page, 10);
  await pressKey(page, '[');
  await pauseAt(page, 11);
  await pressKey(page, ']');
  await pauseAt(page, 10);
  const back = await seekBy(page, (p) => p.evaluate(() => document.querySelector('#v').play()));
  // Playback goes on meanwhile, so the time read at the seek's end may be a hair on.
  assert.ok(back >= 10 && back < 10.5, `wrapped to ${back}`);
});

test('at 1280 by 800 the workspace has video, clock, control bar, timeline and list in view, none covered, and a row takes a typed end', async (t) => {
  const { page } = await suite.open(t, null, { viewport: { width: 1280, height: 800 } });
  await playingPast(page, 3);
  await openDrawer(page);
  await pauseAt(page, 12);
  await pressKey(page, '2');
  assert.deepEqual((await covered(page, WORKSPACE)).hidden, []);
  assert.equal(await page.evaluate(() => document.querySelector('#strip-clock').textContent), '00:12.000');
  await page.focus('#event-list .ev-end');
  await page.evaluate(() => document.querySelector('#event-list .ev-end').select());
  await page.keyboard.type('16.5');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.querySelector('#event-list .ev-end').value), '00:16.500');
});

test('the work is kept in IndexedDB and comes back after a reload', async (t) => {
  const { page } = await suite.open(t);
  await playingPast(page, 3);
  await openDrawer(page);
  await pauseAt(page, 12);
  await pressKey(page, '2');
  await eventsStored(page, 'demo', 1);
  await page.reload();
  await openDrawer(page);
  assert.deepEqual(await eventRows(page), [{ time: '00:07.0', code: 'Shot', note: '' }]);
  assert.equal((await storedRecord(page, 'demo')).format, 'orbalix-sports-work');
});
