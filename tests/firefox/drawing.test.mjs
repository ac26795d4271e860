// The drawing tools in Firefox: shapes land where they were drawn, in colour.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import { videoReady, pauseAt, pressKey, drawStroke, surfacePixels } from '../lib/gestures.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });

test('line, circle and spotlight land where they were drawn, in colour', async (t) => {
  const { page, problems } = await suite.open(t);
  await videoReady(page);
  await pauseAt(page, 5);
  // The spotlight first, as it shades what lies beneath it.
  await pressKey(page, 'h');
  await drawStroke(page, [[0.55, 0.55], [0.95, 0.95]]);
  for (const key of ['i', 'x']) await pressKey(page, key);
  await drawStroke(page, [[0.1, 0.5], [0.5, 0.5]]);
  for (const key of ['o', 'x', 'x']) await pressKey(page, key);
  await drawStroke(page, [[0.6, 0.1], [0.9, 0.5]]);
  const [line, circle, inside, shaded] = await surfacePixels(page, [[0.3, 0.5], [0.6, 0.3], [0.75, 0.75], [0.1, 0.1]]);
  assert.deepEqual(line.slice(0, 3), [255, 0, 0]);
  assert.ok(line[3] > 0);
  assert.deepEqual(circle, [0, 255, 255, 255]);
  assert.deepEqual(inside, [0, 0, 0, 0]);
  assert.ok(shaded[3] > 140 && shaded[3] < 170, `shade ${shaded}`);
  assert.deepEqual(problems, []);
});
