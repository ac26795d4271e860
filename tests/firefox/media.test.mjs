// The player's sound and frame steps in Firefox: the volume slider and m
// unmute, a chosen clip keeps the choice, and steps on a 60 fps clip visit
// every frame once.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import { openLocalFile, pauseAt, playingPast } from '../lib/gestures.mjs';
import { FRAMES_60, frameAfter, framesVisited } from '../lib/frames.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });
const PRESSES = 120;

const run = (from, count, by) => Array.from({ length: count }, (_, i) => from + (i + 1) * by);

test(`${PRESSES} presses of . and then of , at 60 fps visit every frame once each way`, async (t) => {
  const { page } = await suite.open(t);
  await openLocalFile(page, FRAMES_60);
  await playingPast(page, 1.5);
  const first = await frameAfter(page, (p) => pauseAt(p, 0.3));
  assert.deepEqual(await framesVisited(page, '.', PRESSES), run(first, PRESSES, 1));
  assert.deepEqual(await framesVisited(page, ',', PRESSES), run(first + PRESSES, PRESSES, -1));
});
