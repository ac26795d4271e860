// The A-B loop at full and quarter speed, clearing it, looping an event from
// the list, and Play all through the events shown, stopped by Esc.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, pauseAt, videoState } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { CLIP_LENGTH, openPaused, importWork, tagsCsv, recordPlayback } from '../lib/analysis.mjs';

const suite = playerSuite();
// The page looks at the time frame by frame, and a few times a second besides:
// a wrap or a stop may come this late after its time on a busy machine.
const FRAME_SLACK = 0.5;

// Starts playback and resolves with the next seek the page asks for.
async function playToNextSeek(page) {
  await recordPlayback(page);
  await page.evaluate(() => document.querySelector('#v').play());
  await page.waitForFunction(() => window.playback.some((entry) => 'seek' in entry), null, { timeout: 30000 });
  return page.evaluate(() => window.playback.find((entry) => 'seek' in entry));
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
    const { page } = await openPaused(suite, t);
    const [a, b] = [10, rate === 1 ? 11.5 : 10.5];
    await pauseAt(page, a);
    await pressKey(page, '[');
    await pauseAt(page, b);
    await pressKey(page, ']');
    assert.equal(await page.textContent('#strip-status'), `Loop 00:${a}.0 → 00:${b.toFixed(1).padStart(4, '0')}`);
    const shade = await loopShade(page);
    assert.ok(Math.abs(shade[0] - a / CLIP_LENGTH) < 0.005 && Math.abs(shade[1] - b / CLIP_LENGTH) < 0.005, String(shade));
    if (rate !== 1) await page.selectOption('#speed', String(rate).slice(1));
    await pauseAt(page, a);
    const wrap = await playToNextSeek(page);
    assert.equal(wrap.seek, a);
    assert.equal(wrap.rate, rate);
    assert.ok(wrap.from >= b && wrap.from < b + FRAME_SLACK, `wrapped at ${wrap.from}`);
    await pressKey(page, '\\');
    assert.equal(await loopShade(page), null);
    assert.equal(await page.textContent('#strip-status'), '');
    await page.waitForFunction((end) => document.querySelector('#v').currentTime > end + 0.5, b, { timeout: 30000 });
    assert.equal((await videoState(page)).paused, false);
  });
}

const EVENTS = [
  { start: 12, end: 13, code: 'Goal', note: 'second' },
  { start: 6, end: 7.5, code: 'Shot', note: '' },
  { start: 2, end: 3, code: 'Goal', note: 'first' },
];

test('Play all plays the shown codes\' events from start to end in time order', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'tags.csv', tagsCsv(EVENTS));
  await pressKey(page, 'Control+Alt+Digit1');
  await recordPlayback(page);
  await page.click('#play-all');
  await page.waitForFunction(() => window.playback.some((entry) => 'pause' in entry), null, { timeout: 30000 });
  const log = await page.evaluate(() => window.playback);
  assert.equal(log.length, 3, JSON.stringify(log));
  assert.equal(log[0].seek, 2);
  assert.equal(log[1].seek, 12);
  assert.ok(log[1].from >= 3 && log[1].from < 3 + FRAME_SLACK, JSON.stringify(log));
  assert.ok(log[2].pause >= 13 && log[2].pause < 13 + FRAME_SLACK, JSON.stringify(log));
  assert.equal(await page.textContent('#play-all'), '▶ Play all');

});

const STOPS = [
  { name: 'Esc', stop: (page) => pressKey(page, 'Escape') },
  { name: 'pausing with k', stop: (page) => pressKey(page, 'k') },
  { name: 'the Stop button', stop: (page) => page.click('#play-all') },
];

// One event, long enough that the stop comes inside it however busy the
// machine: the last of Play all, which Stop ends as any other.
const LONG_EVENTS = [{ start: 2, end: 30, code: 'Goal', note: '' }];

for (const { name, stop } of STOPS) {
  test(`${name} stops Play all`, async (t) => {
    const { page } = await openPaused(suite, t);
    await importWork(page, 'tags.csv', tagsCsv(LONG_EVENTS));
    await page.click('#play-all');
    assert.equal(await page.textContent('#play-all'), '■ Stop');
    await page.waitForFunction(() => document.querySelector('#v').currentTime > 2.2);
    await stop(page);
    const { paused, time } = await videoState(page);
    assert.ok(paused && time < 30, `stopped at ${time}`);
    // The video tells of a pause a moment after it.
    await page.waitForFunction(() => document.querySelector('#play-all').textContent === '▶ Play all');
  });
}

test('with "Loop the event" a click in the list loops that event\'s range', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'tags.csv', tagsCsv(EVENTS));
  await page.check('#loop-event');
  await page.click('#event-list li:nth-child(2) .ev-time');
  assert.equal(await page.textContent('#strip-status'), 'Loop 00:06.0 → 00:07.5');
  await page.waitForFunction(() => !document.querySelector('#v').seeking && document.querySelector('#v').currentTime >= 6);
  const wrap = await playToNextSeek(page);
  assert.equal(wrap.seek, 6);
  assert.ok(wrap.from >= 7.5 && wrap.from < 7.5 + FRAME_SLACK, `wrapped at ${wrap.from}`);
});

// Long events, so that each key comes well inside the one playing.
const THREE_LONG = [2, 12, 22].map((start) => ({ start, end: start + 8, code: 'Goal', note: '' }));

test('n and p during Play all move to the next and previous of its events and Play all goes on', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'tags.csv', tagsCsv(THREE_LONG));
  await page.click('#play-all');
  for (const [key, start] of [['n', 12], ['n', 22], ['p', 12], ['p', 2], ['p', 2]]) {
    await pressKey(page, key);
    await page.waitForFunction((at) => {
      const video = document.querySelector('#v');
      return !video.seeking && !video.paused && video.currentTime >= at && video.currentTime < at + 1;
    }, start);
    assert.equal(await page.textContent('#play-all'), '■ Stop', `${key} to ${start}`);
  }
  await pressKey(page, 'n');
  await pressKey(page, 'n');
  await pressKey(page, 'n');
  await page.waitForFunction(() => document.querySelector('#play-all').textContent === '▶ Play all');
  const { paused, time } = await videoState(page);
  assert.ok(paused && time >= 30 && time < 30 + FRAME_SLACK, `ended at ${time}`);
});
