// The drawing tools in Firefox: shapes land where they were drawn, in colour,
// and stay on the picture whatever the window's size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import { videoReady, pauseAt, pressKey, drawStroke, surfaceBox, surfacePixels, drawnOnFrame } from '../lib/gestures.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });

test('line, circle and spotlight land where they were drawn, in colour, the spotlight under the line before it', async (t) => {
  const { page, problems } = await suite.open(t);
  await videoReady(page);
  await pauseAt(page, 5);
  for (const key of ['i', 'x']) await pressKey(page, key);
  await drawStroke(page, [[0.1, 0.5], [0.5, 0.5]]);
  await pressKey(page, 'h');
  const box = await surfaceBox(page);
  const from = (x, y, [fx, fy]) => [fx + x / box.width, fy + y / box.height];
  await drawStroke(page, [[0.75, 0.75], from(0, 60, [0.75, 0.75])]);
  for (const key of ['o', 'x', 'x']) await pressKey(page, key);
  // A horizontal drag: a circle about the press, as high as it is wide.
  await drawStroke(page, [[0.75, 0.3], from(70, 0, [0.75, 0.3])]);
  const [line, right, top, middle, inside, shaded] = await surfacePixels(page,
    [[0.3, 0.5], from(70, 0, [0.75, 0.3]), from(0, -70, [0.75, 0.3]), [0.75, 0.3], [0.75, 0.75], [0.1, 0.1]]);
  assert.deepEqual(line, [255, 0, 0, 255]);
  assert.deepEqual({ right, top }, { right: [0, 255, 255, 255], top: [0, 255, 255, 255] });
  // The circle's middle is the spotlight's shade, not the circle's colour.
  assert.deepEqual({ middle, inside }, { middle: [0, 0, 0, 153], inside: [0, 0, 0, 0] });
  assert.ok(shaded[3] > 140 && shaded[3] < 170, `shade ${shaded}`);
  assert.deepEqual(problems, []);
});

test('a label stays on the same pixels of the picture at 1280×800, at 390×844 whole and filled, and in full screen', async (t) => {
  const { page, problems } = await suite.open(t, null, { viewport: { width: 1280, height: 800 } });
  await videoReady(page);
  await pauseAt(page, 5);
  await pressKey(page, 't');
  const box = await surfaceBox(page);
  await page.mouse.click(...box.at([0.45, 0.4]));
  await page.waitForSelector('input[aria-label="Label text"]');
  await page.keyboard.type('GOAL');
  await pressKey(page, 'Enter');
  const made = await drawnOnFrame(page);
  assert.ok(made, 'the label is drawn');
  const PLACES = [
    { name: '390×844, whole', go: () => page.setViewport({ width: 390, height: 844 }) },
    { name: '390×844, filled', go: () => pressKey(page, 'v') },
    {
      name: 'full screen, whole',
      go: async () => {
        await page.setViewport({ width: 1280, height: 800 });
        await pressKey(page, 'f');
        await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
      },
    },
  ];
  for (const { name, go } of PLACES) {
    await go();
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const found = await drawnOnFrame(page);
    assert.ok(found && found.every((edge, i) => Math.abs(edge - made[i]) <= 0.015), `${name}: ${found} against ${made}`);
  }
  assert.deepEqual(problems, []);
});

test('a pen stroke of more moves than a drawing keeps points for still goes where it was drawn', async (t) => {
  const { page, problems } = await suite.open(t);
  await videoReady(page);
  await pauseAt(page, 5);
  const zigzag = Array.from({ length: 16 }, (_, i) => [i % 2 ? 0.1 : 0.9, 0.1 + i * 0.05]);
  await drawStroke(page, zigzag, { steps: 70 });
  const middles = zigzag.slice(1).map(([x, y], i) => [(x + zigzag[i][0]) / 2, (y + zigzag[i][1]) / 2]);
  assert.deepEqual(await surfacePixels(page, middles), middles.map(() => [255, 255, 0, 255]));
  assert.deepEqual(problems, []);
});
