// Frame steps on a 60 fps clip, whose frame times WebM rounds to the
// millisecond: every press shows the next frame, none skipped or shown twice.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { openLocalFile, pauseAt, playingPast } from '../lib/gestures.mjs';
import { FRAMES_60, frameAfter, framesVisited } from '../lib/frames.mjs';

const suite = playerSuite();
const PRESSES = 120;

const run = (from, count, by) => Array.from({ length: count }, (_, i) => from + (i + 1) * by);

test(`${PRESSES} presses of . and then of , at 60 fps visit every frame once each way`, async (t) => {
  const { page } = await suite.open(t);
  await openLocalFile(page, FRAMES_60);
  // Playback shows the page the clip's frames, one after another.
  await playingPast(page, 1.5);
  const first = await frameAfter(page, (p) => pauseAt(p, 0.3));
  const forward = await framesVisited(page, '.', PRESSES);
  assert.deepEqual(forward, run(first, PRESSES, 1));
  const back = await framesVisited(page, ',', PRESSES);
  assert.deepEqual(back, run(first + PRESSES, PRESSES, -1));
});
