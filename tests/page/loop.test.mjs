// The A-B loop at full and quarter speed, clearing it, looping an event from
// the list, and Play all through the events shown, stopped by Esc.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt, videoState } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { CLIP_LENGTH, openDrawer, importWork, tagsCsv } from '../lib/analysis.mjs';

const suite = playerSuite();
// Wraps are found frame by frame; a wrap may come this late after B.
const FRAME_SLACK = 0.4;

async function openPaused(t) {
  const player = await suite.open(t);
  await videoReady(player.page);
  await pauseAt(player.page, 0);
  await openDrawer(player.page);
  return player;
}

// Starts playback and resolves at the next seek with the furthest time
// seen before it, where the seek goes and the rate then.
function playToNextSeek(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const video = document.querySelector('#v');
    let furthest = video.currentTime;
    // Frames shown may lag the clock under load; the clock is what the page acts on.
    const look = () => {
      if (!video.seeking) furthest = Math.max(furthest, video.currentTime);
    };
    const frame = () => {
      look();
      video.requestVideoFrameCallback(frame);
    };
    video.requestVideoFrameCallback(frame);
    video.addEventListener('timeupdate', look);
    video.addEventListener('seeking', () => resolve({ furthest, to: video.currentTime, rate: video.playbackRate }), { once: true });
    video.play();
  }));
}

function loopShade(page) {
  return page.evaluate(() => {
    const shade = document.querySelector('#timeline-loop');
    const bar = document.querySelector('#timeline').getBoundingClientRect();
    const box = shade.getBoundingClientRect();
    return shade.hidden ? null : [(box.left - bar.left) / bar.width, (box.right - bar.left) / bar.width];
  });
}

for (const rate of [1, 0.25]) {
  test(`with A before B playback wraps from B to A at ${rate} x, and \\ clears the loop`, async (t) => {
    const { page } = await openPaused(t);
    const [a, b] = [10, rate === 1 ? 11.5 : 10.5];
    await pauseAt(page, a);
    await pressKey(page, '[');
    await pauseAt(page, b);
    await pressKey(page, ']');
    assert.equal(await page.textContent('#strip-status'), `Loop 00:${a}.0 → 00:${b.toFixed(1).padStart(4, '0')}`);
    assert.deepEqual(await page.evaluate(() => loopRange()), { start: a, end: b });
    const shade = await loopShade(page);
    assert.ok(Math.abs(shade[0] - a / CLIP_LENGTH) < 0.005 && Math.abs(shade[1] - b / CLIP_LENGTH) < 0.005, String(shade));
    if (rate !== 1) await page.selectOption('#speed', String(rate).slice(1));
    await pauseAt(page, a);
    const wrap = await playToNextSeek(page);
    assert.equal(wrap.to, a);
    assert.equal(wrap.rate, rate);
    assert.ok(wrap.furthest >= b - 0.1 && wrap.furthest < b + FRAME_SLACK, `wrapped after ${wrap.furthest}`);
    await pressKey(page, '\\');
    assert.equal(await loopShade(page), null);
    assert.equal(await page.evaluate(() => loopRange()), null);
    await page.waitForFunction((end) => document.querySelector('#v').currentTime > end + 0.5, b, { timeout: 30000 });
    assert.equal((await videoState(page)).paused, false);
  });
}

const EVENTS = [
  { start: 12, end: 13, code: 'Goal', note: 'second' },
  { start: 6, end: 7.5, code: 'Shot', note: '' },
  { start: 2, end: 3, code: 'Goal', note: 'first' },
];

// Keeps, in the page, every seek (where it went and the last time seen
// before it) and every pause (where the video stood).
function recordPlayback(page) {
  return page.evaluate(() => {
    const video = document.querySelector('#v');
    window.playback = [];
    let last = video.currentTime;
    const look = () => {
      if (!video.seeking) last = video.currentTime;
    };
    const frame = () => {
      look();
      video.requestVideoFrameCallback(frame);
    };
    video.requestVideoFrameCallback(frame);
    video.addEventListener('timeupdate', look);
    video.addEventListener('seeking', () => {
      window.playback.push({ seek: video.currentTime, from: last });
      last = video.currentTime;
    });
    video.addEventListener('pause', () => window.playback.push({ pause: video.currentTime }));
  });
}

test('Play all plays the shown codes\' events from start to end in time order, and Esc stops it', async (t) => {
  const { page } = await openPaused(t);
  await importWork(page, 'tags.csv', tagsCsv(EVENTS));
  await pressKey(page, 'Shift+Digit1');
  await recordPlayback(page);
  await page.click('#play-all');
  await page.waitForFunction(() => window.playback.some((entry) => 'pause' in entry), null, { timeout: 30000 });
  const log = await page.evaluate(() => window.playback);
  assert.equal(log.length, 3, JSON.stringify(log));
  assert.equal(log[0].seek, 2);
  assert.equal(log[1].seek, 12);
  assert.ok(log[1].from >= 3 - 0.05 && log[1].from < 3 + FRAME_SLACK, JSON.stringify(log));
  assert.ok(log[2].pause >= 13 && log[2].pause < 13 + FRAME_SLACK, JSON.stringify(log));
  assert.equal(await page.textContent('#play-all'), '▶ Play all');

  await pressKey(page, 'Shift+Digit0');
  await pauseAt(page, 0);
  await page.click('#play-all');
  assert.equal(await page.textContent('#play-all'), '■ Stop');
  await page.waitForFunction(() => document.querySelector('#v').currentTime > 2.2);
  await pressKey(page, 'Escape');
  const { paused, time } = await videoState(page);
  assert.ok(paused && time < 3, `stopped at ${time}`);
  assert.equal(await page.textContent('#play-all'), '▶ Play all');
});

test('with "Loop the event" a click in the list loops that event\'s range', async (t) => {
  const { page } = await openPaused(t);
  await importWork(page, 'tags.csv', tagsCsv(EVENTS));
  await page.check('#loop-event');
  await page.click('#event-list li:nth-child(2) .ev-time');
  assert.equal(await page.textContent('#strip-status'), 'Loop 00:06.0 → 00:07.5');
  await page.waitForFunction(() => !document.querySelector('#v').seeking && document.querySelector('#v').currentTime >= 6);
  const wrap = await playToNextSeek(page);
  assert.equal(wrap.to, 6);
  assert.ok(wrap.furthest >= 7.4 && wrap.furthest < 7.5 + FRAME_SLACK, `wrapped after ${wrap.furthest}`);
});
