// Two videos in step, without a browser: the origins a sync fixes, where
// each video stands at a moment of the pair, the offset shown, and how a
// follower that drifts is brought back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  MAX_RATE, driftCorrection, formatOffset, steadyDrift, frameMiddle, mediaAt, mediaTimeNow, momentOf, offsetSeconds, placeIn, sentThere, syncAt, timeScale,
} from '../../assets/page/compare/pair-time.js';

const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-9, `${what}: ${actual}, not ${expected}`);

test('a slow-motion source told its capture rate runs its media that much faster than real time', () => {
  const CASES = [
    { capture: 240, frames: 30, scale: 8 },
    { capture: 240, frames: 240, scale: 1 },
    { capture: null, frames: 30, scale: 1 },
    { capture: 120, frames: null, scale: 1 },
  ];
  for (const { capture, frames, scale } of CASES) assert.equal(timeScale(capture, frames), scale, `${capture} at ${frames}`);
});

test('the sync puts each origin in the middle of the frame shown, and frame steps of one land on frames of the other', () => {
  const [first, second] = syncAt({ time: 100.2 / 60, frameSeconds: 1 / 60, scale: 1 }, { time: 63 / 60, frameSeconds: 1 / 60, scale: 1 });
  near(first.origin, 100.5 / 60, 'first origin');
  near(second.origin, 63.5 / 60, 'second origin');
  // 100 steps forward of the first, each to the middle of its next frame.
  for (let step = 1; step <= 100; step += 1) {
    const firstTime = first.origin + step / 60;
    const secondTime = mediaAt(second, momentOf(first, firstTime));
    assert.equal(Math.floor(secondTime * 60), 63 + step, `step ${step}`);
    near(frameMiddle(secondTime, 1 / 60), secondTime, `step ${step} in the middle`);
  }
});

test('a moment of the pair maps to each video through its own origin and scale', () => {
  const first = { origin: 2, scale: 1 };
  const slow = { origin: 10, scale: 8 };
  near(mediaAt(slow, momentOf(first, 3)), 18, 'one real second on is eight of the slow video');
  near(mediaAt(first, momentOf(slow, 6)), 1.5, 'and back');
  near(offsetSeconds(first, slow), 10 / 8 - 2, 'offset in real seconds');
});

test('the offset is shown signed, to a hundredth of a second', () => {
  const CASES = [[1.4812, '+1.48 s'], [-0.6167, '−0.62 s'], [0, '+0.00 s'], [-0.001, '+0.00 s'], [12.345, '+12.35 s']];
  for (const [seconds, shown] of CASES) assert.equal(formatOffset(seconds), shown, String(seconds));
});

test('a video waits at its start before it, and stops at its end after it', () => {
  const CASES = [
    { time: -0.5, duration: 10, expected: { place: 'before', time: 0 } },
    { time: 4, duration: 10, expected: { place: 'within', time: 4 } },
    { time: 10, duration: 10, expected: { place: 'after', time: 10 } },
    { time: 99, duration: Infinity, expected: { place: 'within', time: 99 } },
  ];
  for (const { time, duration, expected } of CASES) assert.deepEqual(placeIn(time, duration), expected, `${time} of ${duration}`);
});

test('a drifting follower is caught up by a step of its rate held until it is, or by a seek when far off', () => {
  const frame = 1 / 60;
  const at = (drift, extra = {}) => ({ drift, rate: 1, scale: 1, frameSeconds: frame, ...extra });
  const CASES = [
    { name: 'in step', state: at(0.002), seek: false, rate: 1 },
    { name: 'under half a frame off', state: at(0.4 * frame), seek: false, rate: 1 },
    { name: 'a frame ahead', state: at(frame), seek: false, rate: 0.96 },
    { name: 'a frame behind', state: at(-frame), seek: false, rate: 1.04 },
    { name: 'three frames behind', state: at(-3 * frame), seek: false, rate: 1.1 },
    { name: 'catching up, still a little behind', state: at(-0.3 * frame, { current: 1.04 }), seek: false, rate: 1.04 },
    { name: 'caught up', state: at(-0.1 * frame, { current: 1.04 }), seek: false, rate: 1 },
    { name: 'past it, ahead now', state: at(0.3 * frame, { current: 1.04 }), seek: false, rate: 1 },
    { name: 'the larger step held while still over a frame behind', state: at(-1.5 * frame, { current: 1.1 }), seek: false, rate: 1.1 },
    { name: 'behind at a quarter speed, by a step of its rate', state: at(-frame, { rate: 0.25 }), seek: false, rate: 0.26 },
    { name: 'slow motion, ahead', state: { drift: 0.02, rate: 1, scale: 8, frameSeconds: 1 / 30 }, seek: false, rate: 8 * 0.9 },
    { name: 'stalled seven frames behind', state: at(-7 * frame), seek: true, rate: 1 },
    { name: 'far behind', state: at(-0.4), seek: true, rate: 1 },
    { name: 'beyond what browsers play', state: { drift: 0, rate: 2, scale: 16, frameSeconds: frame }, seek: false, rate: MAX_RATE },
  ];
  for (const { name, state, seek, rate } of CASES) {
    const correction = driftCorrection(state);
    assert.equal(correction.seek, seek, name);
    near(correction.rate, rate, name);
  }
});

test('the drift taken is the median of the last frames\', so one late frame moves nothing', () => {
  assert.equal(steadyDrift([0.001, 0.002, 0.2, 0.001, 0.003]), 0.002);
  assert.equal(steadyDrift([0.01, 0.03]), 0.02);
});

test('a frame shown a while ago tells where its video is now', () => {
  near(mediaTimeNow({ mediaTime: 5, shownAt: 1000 }, 1500, 0.25), 5.125, 'half a second at a quarter');
});

test('a seek is the pair\'s only while the video stands where the pair sent it', () => {
  const CASES = [
    { sent: 12.3, time: 12.3, mine: true },
    { sent: 12.308333333333334, time: 12.308333, mine: true, why: 'read back in microseconds' },
    { sent: 12.3, time: 12.3 + 1 / 480, mine: false, why: 'half a frame at 240 fps away' },
    { sent: NaN, time: 12.3, mine: false, why: 'its seeks landed' },
  ];
  for (const { sent, time, mine, why } of CASES) assert.equal(sentThere(sent, time), mine, why ?? `${sent} at ${time}`);
});
