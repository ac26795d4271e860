// A clip's timing without a browser: each recorded frame's place in the clip
// from the video's own time, frames told out of order, pauses, and the end.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { clipTimeline } from '../../assets/page/drawing/clip-timeline.js';

// A timeline on a clock the test moves; frames are [recorder ms, video s, rate].
function recorded(start, frames) {
  let clock = 1000;
  const timeline = clipTimeline(start, () => clock);
  timeline.start();
  for (const [at, media, rate = 1] of frames) {
    clock = 1000 + at;
    timeline.frameDrawn(media, rate);
  }
  return timeline;
}

// The clip time of each frame drawn is frameTime at its recorded moment.
const clipTimes = (timeline, frames) => frames.map(([at]) => timeline.frameTime(at));

test('frames take their place from the video\'s time at the speed in force, however late the page draws them', () => {
  const CASES = [
    { name: 'an even page at full speed', frames: [[0, 8], [250, 8.25], [500, 8.5]], clip: [0, 250, 500], end: 9, length: 1000 },
    { name: 'a slow page', frames: [[0, 8], [900, 8.25], [1000, 8.5]], clip: [0, 250, 500], end: 9, length: 1000 },
    { name: 'half speed', frames: [[0, 8, 0.5], [500, 8.25, 0.5], [1000, 8.5, 0.5]], clip: [0, 500, 1000], end: 9, length: 2000 },
    { name: 'a speed change between frames', frames: [[0, 8], [250, 8.25, 0.5], [750, 8.5, 0.5]], clip: [0, 250, 750], end: 8.75, length: 1250 },
    { name: 'a first frame drawn after the start', frames: [[0, 8.125], [250, 8.25]], clip: [0, 250], end: 8.5, length: 500 },
    { name: 'a frame told after a later one', frames: [[0, 8], [250, 8.5], [300, 8.25], [500, 8.75]], clip: [0, 500, 500, 750], end: 9, length: 1000 },
    { name: 'a stalled video', frames: [[0, 8], [250, 8.25], [2000, 8.25], [2250, 8.5]], clip: [0, 250, 250, 500], end: 8.5, length: 500 },
  ];
  for (const { name, frames, clip, end, length } of CASES) {
    const timeline = recorded(8, frames);
    assert.deepEqual(clipTimes(timeline, frames), clip, name);
    assert.equal(timeline.length(end), length, `${name}: length`);
  }
});

// Frames as a busy browser tells of them, every 40 ms of the video from 38 s
// to 40 s, drawn every 40 ms of recording: the clip lasts the 2 s.
const FRAME_ORDERS = [
  { name: 'in order', order: (times) => times },
  { name: 'with the first drawn late', order: (times) => times.slice(5) },
  { name: 'with one told early, before those it passed', order: (times) => [...times.slice(0, 5), times[15], ...times.slice(5, 15), ...times.slice(16)] },
];

test('a clip lasts its range and its frames keep their order, however the browser tells of them', () => {
  const times = Array.from({ length: 50 }, (_, i) => 38 + i * 0.04);
  for (const { name, order } of FRAME_ORDERS) {
    const frames = order(times).map((media, i) => [i * 40, media]);
    const timeline = recorded(38, frames);
    const placed = clipTimes(timeline, frames);
    assert.ok(Math.abs(timeline.length(40) - 2000) < 1, `${name}: length ${timeline.length(40)}`);
    assert.ok(placed.every((time, i) => i === 0 || time >= placed[i - 1]), `${name}: placed ${placed}`);
  }
});

test('the clip\'s length never runs back before its last frame, and is nothing without frames', () => {
  const timeline = recorded(8, [[0, 8], [250, 8.5]]);
  assert.equal(timeline.length(8.25), 500);
  assert.equal(recorded(8, []).length(9), 0);
});

test('the time paused is left out of the recorded moments', () => {
  let clock = 0;
  const timeline = clipTimeline(8, () => clock);
  timeline.start();
  timeline.frameDrawn(8, 1);
  clock = 100;
  timeline.pause();
  clock = 600;
  // A second pause does not move where the first began.
  timeline.pause();
  clock = 1100;
  timeline.resume();
  // A resume without a pause adds nothing.
  timeline.resume();
  clock = 1350;
  timeline.frameDrawn(8.25, 1);
  // Recorded: 100 ms before the pause and 250 ms after it.
  assert.equal(timeline.frameTime(350), 250);
  assert.equal(timeline.frameTime(450), 350, 'past the last frame, on from it');
});

test('between frames drawn the clip runs evenly, before the first and after the last at the recorder\'s pace', () => {
  const timeline = recorded(8, [[100, 8], [300, 8.5], [500, 9]]);
  const TIMES = [[0, 0], [50, 0], [100, 0], [200, 250], [250, 375], [300, 500], [400, 750], [500, 1000], [600, 1100]];
  for (const [at, clip] of TIMES) {
    assert.equal(timeline.frameTime(at), clip, `at ${at} ms recorded`);
  }
  assert.equal(recorded(8, []).frameTime(40), 40, 'without frames drawn, the recorder\'s own time');
  const late = recorded(8, [[100, 8], [300, 8.5]]);
  assert.equal(late.frameTime(60), 0, 'never before the clip\'s start');
});
