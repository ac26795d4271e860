// Frame lengths learnt from the times of frames shown, and frame steps that
// visit every frame once however the times were rounded.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ENOUGH_FRAMES, betterThan, frameRunWith, frameStepTarget, learnFrameLength } from '../../assets/page/player/frames.js';

// The start times of frames 0 … count - 1 at rate, as WebM keeps them: whole milliseconds.
const webmTimes = (rate, count) => Array.from({ length: count }, (_, i) => Math.round(i * 1000 / rate) / 1000);
const exactTimes = (rate, count) => Array.from({ length: count }, (_, i) => i / rate);
// Frames as the browser reports them: each one shown, or some of them with
// the count of those shown between, or with some skipped uncounted.
const everyOne = (times) => times.map((mediaTime, i) => ({ mediaTime, presentedFrames: i }));
const someCounted = (times) => everyOne(times).filter((_, i) => i % 5 === 0 || i % 5 === 2);
const skipping = (times) => times.filter((_, i) => i % 3 !== 2).map((mediaTime, i) => ({ mediaTime, presentedFrames: i }));
// One frame counted as shown twice, as a busy browser may.
const countedTwice = (times) => everyOne(times).map((frame, i) => (i >= 3 ? { ...frame, presentedFrames: frame.presentedFrames + 1 } : frame));
// A busy browser's drop count: rising now and then with no frame missing
// (as Firefox's does), or with every other frame skipped uncounted, all of
// them counted as dropped or all but a few.
const dropsCounted = (times) => everyOne(times).map((frame, i) => ({ ...frame, dropped: Math.floor(i / 3) }));
const everyOtherDropped = (times, showAllFrom = Infinity) => times.filter((_, i) => i % 2 === 0 || i >= showAllFrom)
  .map((mediaTime, i) => ({ mediaTime, presentedFrames: i, dropped: Math.min(i, Math.ceil(showAllFrom / 2)) }));

test('a run of frames shown gives the frame length, snapped to the standard rate it fits', () => {
  const CASES = [
    { name: '25 fps, three frames', run: everyOne(webmTimes(25, 3)), seconds: 1 / 25, settled: false },
    { name: '25 fps, five frames', run: everyOne(webmTimes(25, 5)), seconds: 1 / 25, settled: true },
    { name: '60 fps in whole milliseconds, many frames', run: everyOne(webmTimes(60, ENOUGH_FRAMES + 1)), seconds: 1 / 60, settled: true },
    { name: '59.94 fps in whole milliseconds', run: everyOne(webmTimes(60000 / 1001, ENOUGH_FRAMES + 1)), seconds: 1001 / 60000, settled: true },
    { name: '23.976 fps, exact times', run: everyOne(exactTimes(24000 / 1001, 300)), seconds: 1001 / 24000, settled: true },
    { name: '60 fps, some frames reported', run: someCounted(webmTimes(60, 400)), seconds: 1 / 60, settled: true },
    { name: '60 fps with frames skipped', run: skipping(webmTimes(60, 400)), seconds: 1 / 60, settled: true },
    { name: '60 fps with one frame counted twice', run: countedTwice(webmTimes(60, 400)), seconds: 1 / 60, settled: true },
    { name: '120 fps', run: everyOne(webmTimes(120, 300)), seconds: 1 / 120, settled: true },
    { name: '12.5 fps', run: everyOne(webmTimes(12.5, 6)), seconds: 1 / 12.5, settled: true },
    { name: 'an odd rate, few frames', run: everyOne(exactTimes(7, 10)), seconds: 1 / 7, settled: false },
    { name: 'an odd rate, many frames', run: everyOne(exactTimes(7, ENOUGH_FRAMES + 1)), seconds: 1 / 7, settled: true },
    { name: '60 fps, drops counted with none missing', run: dropsCounted(webmTimes(60, 400)), seconds: 1 / 60, settled: true },
    { name: '60 fps, every other frame dropped, then some not', run: everyOtherDropped(webmTimes(60, 400), 40), seconds: 1 / 60, settled: true },
    { name: '60 fps, every other frame dropped', run: everyOtherDropped(webmTimes(60, 600)), seconds: 1 / 30, settled: false },
  ];
  for (const { name, run, seconds, settled } of CASES) {
    const learnt = learnFrameLength(run);
    assert.ok(Math.abs(learnt.seconds - seconds) < 1e-9, `${name}: ${learnt.seconds}`);
    assert.equal(learnt.settled, settled, name);
  }
  assert.equal(learnFrameLength(everyOne([1.5])), null);
  assert.equal(learnFrameLength([]), null);
});

test('a run tells the length better with more gaps without drops, or as many in a longer run; it keeps its last frames', () => {
  const CASES = [
    { learnt: { clean: 3, gaps: 3 }, best: null, better: true },
    { learnt: { clean: 3, gaps: 3 }, best: { clean: 0, gaps: 200 }, better: true },
    { learnt: { clean: 2, gaps: 200 }, best: { clean: 3, gaps: 3 }, better: false },
    { learnt: { clean: 3, gaps: 5 }, best: { clean: 3, gaps: 4 }, better: true },
    { learnt: { clean: 3, gaps: 4 }, best: { clean: 3, gaps: 5 }, better: false },
  ];
  for (const { learnt, best, better } of CASES) assert.equal(betterThan(learnt, best), better, JSON.stringify({ learnt, best }));
  let run = [];
  for (const frame of everyOne(webmTimes(60, 1000))) run = frameRunWith(run, frame, { playing: true, landing: false });
  assert.deepEqual([run.length, run[0].presentedFrames, run.at(-1).presentedFrames], [ENOUGH_FRAMES + 1, 1000 - ENOUGH_FRAMES - 1, 999]);
});

test('a few frames at 60 fps in whole milliseconds give 60 or 59.94 fps, not the 0.017 s of one gap', () => {
  for (const reported of [everyOne, someCounted]) {
    for (const count of [3, 4, 10, 30]) {
      const { seconds, settled } = learnFrameLength(reported(webmTimes(60, count)));
      assert.ok([1 / 60, 1001 / 60000].some((length) => Math.abs(seconds - length) < 1e-9), `${reported.name}, ${count} frames: ${seconds}`);
      assert.equal(settled, false);
    }
  }
});

// The frame a time shows: the last one whose start is not after it.
const frameAt = (starts, time) => starts.findLastIndex((start) => start <= time);

// 120 steps forward and back from frame 30 of a 60 fps WebM, the frame shown
// reported by its own start (as Chromium does) or as the time sought (as a
// seek leaves currentTime), with the exact length and with the near one of 59.94 fps.
test('120 steps each way visit every frame once, at 60 fps in whole milliseconds', () => {
  const starts = webmTimes(60, 400);
  for (const seconds of [1 / 60, 1001 / 60000]) {
    for (const reported of ['frame start', 'time sought']) {
      const frame = { seconds, origin: starts[30] };
      let shown = starts[30];
      let at = 30;
      const visited = [];
      for (const direction of [...Array(120).fill(1), ...Array(120).fill(-1)]) {
        const target = frameStepTarget(shown, frame, direction);
        at = frameAt(starts, target);
        visited.push(at);
        shown = reported === 'frame start' ? starts[at] : target;
      }
      const forward = Array.from({ length: 120 }, (_, i) => 31 + i);
      const back = Array.from({ length: 120 }, (_, i) => 149 - i);
      assert.deepEqual(visited, [...forward, ...back], `${1 / seconds} fps, ${reported}`);
    }
  }
});

test('a step lands in the middle of a frame and never before the clip', () => {
  const frame = { seconds: 0.04, origin: 0 };
  const CASES = [
    { shown: 0.08, direction: 1, target: 0.14 },
    { shown: 0.1, direction: 1, target: 0.14 },
    { shown: 0.079, direction: 1, target: 0.14 },
    { shown: 0.08, direction: -1, target: 0.06 },
    { shown: 0, direction: -1, target: 0 },
  ];
  for (const { shown, direction, target } of CASES) {
    assert.ok(Math.abs(frameStepTarget(shown, frame, direction) - target) < 1e-9, `${direction} from ${shown}`);
  }
});

test('the frame a seek lands on, told at the seek\'s target in the middle of it, starts no run, so the length is not halved', () => {
  const frame = (mediaTime, presentedFrames) => ({ mediaTime, presentedFrames });
  const told = [
    { shown: frame(100.5 / 60, 10), playing: false, landing: true },
    { shown: frame(101 / 60, 11), playing: true, landing: false },
    { shown: frame(102 / 60, 12), playing: true, landing: false },
    { shown: frame(103 / 60, 13), playing: true, landing: false },
    { shown: frame(104 / 60, 14), playing: true, landing: false },
  ];
  let run = [];
  for (const { shown, playing, landing } of told) run = frameRunWith(run, shown, { playing, landing });
  assert.deepEqual(run.map((shown) => shown.presentedFrames), [11, 12, 13, 14]);
  assert.equal(learnFrameLength(run).seconds, 1 / 60);
  // Landed while playing, it starts none either; a frame told out of order starts a new run.
  const CASES = [
    { run: [frame(1, 1)], shown: frame(1.5, 2), state: { playing: true, landing: true }, runs: [] },
    { run: [frame(1, 1)], shown: frame(1.5, 2), state: { playing: false, landing: false }, runs: [] },
    { run: [frame(1, 1)], shown: frame(0.5, 2), state: { playing: true, landing: false }, runs: [2] },
    { run: [frame(1, 1)], shown: frame(1.5, 2), state: { playing: true, landing: false }, runs: [1, 2] },
  ];
  for (const { run: before, shown, state, runs } of CASES) {
    assert.deepEqual(frameRunWith(before, shown, state).map((f) => f.presentedFrames), runs, JSON.stringify(state));
  }
});
