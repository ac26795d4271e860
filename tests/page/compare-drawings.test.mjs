// Drawings in the compare view: each belongs to the video it was drawn on,
// at that video's own time, shows over it in every layout, mirrored with it,
// and goes into the pair's snapshot and project.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { steadyRead } from '../lib/wait.mjs';
import { download, pauseAt, picturePixels, pressKey } from '../lib/gestures.mjs';
import { exportWork } from '../lib/analysis.mjs';
import { SECOND_VIDEO, framePlaces, openPair, pauseVideoAt, pictureShown, pixelsOnFrame } from '../lib/compare.mjs';

const suite = playerSuite();
const BAR = '#stage .compare-bar';
const FIRST_AT = 100.5 / 60;
const SECOND_AT = 63.5 / 60;
// The pen's yellow, whatever the picture under it.
const isPen = ([r, g, b]) => r > 170 && g > 170 && b < 130;

// A line across a video's frame at height y, from x0 to x1 (fractions of its frame).
async function drawAcross(page, selector, y, x0, x1) {
  const [from, to] = await framePlaces(page, selector, [[x0, y], [x1, y]]);
  const size = page.viewportSize();
  await page.mouse.move(from[0] * size.width, from[1] * size.height);
  await page.mouse.down();
  await page.mouse.move(to[0] * size.width, to[1] * size.height, { steps: 8 });
  await page.mouse.up();
}

// Whether the pen shows at each point of a video's frame as the screen has it,
// once two screenshots agree, since a seek paints after it is told.
function penAt(page, selector, points) {
  return steadyRead(async () => (await pixelsOnFrame(page, selector, points)).map(isPen));
}

// Frame points of the pair's drawings: the second's line at 0.5 high, the first's at 0.3.
const LEFT_SECOND = [[0.3, 0.5]];
const RIGHT_SECOND = [[0.7, 0.5]];
const LEFT_FIRST = [[0.3, 0.3]];
const RIGHT_FIRST = [[0.7, 0.3]];

test('a drawing made on either video is that video\'s, at its own time, mirrored with it, in the snapshot and the project', async (t) => {
  const { page, problems } = await suite.open(t);
  await openPair(page);
  // Whole, so every point of each frame is on the screen; the keys are the player's once the address field is left.
  await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).blur());
  await pressKey(page, 'v');
  await page.waitForFunction(() => document.querySelector('#stage .compare-second').classList.contains('whole'));
  await pauseAt(page, FIRST_AT);
  await pauseVideoAt(page, SECOND_VIDEO, SECOND_AT);
  await pictureShown(page, SECOND_VIDEO);
  await drawAcross(page, SECOND_VIDEO, 0.5, 0.15, 0.45);
  await drawAcross(page, '#v', 0.3, 0.55, 0.85);
  assert.deepEqual(await penAt(page, SECOND_VIDEO, [...LEFT_SECOND, ...RIGHT_FIRST]), [true, false], 'the second\'s own');
  assert.deepEqual(await penAt(page, '#v', [...RIGHT_FIRST, ...LEFT_SECOND]), [true, false], 'the first\'s own');

  // Each mirror turns its video's drawing only.
  await page.click(`${BAR} button[aria-label="Mirror the second video"]`);
  assert.deepEqual(await penAt(page, SECOND_VIDEO, [...RIGHT_SECOND, ...LEFT_SECOND]), [true, false], 'B mirrored');
  assert.deepEqual(await penAt(page, '#v', [...RIGHT_FIRST, ...LEFT_FIRST]), [true, false], 'A as it was');
  await page.click(`${BAR} button[aria-label="Mirror the first video"]`);
  assert.deepEqual(await penAt(page, '#v', [...LEFT_FIRST, ...RIGHT_FIRST]), [true, false], 'A mirrored');

  // In every layout each drawing stays over its own video.
  for (const layout of ['stacked', 'overlay', 'side']) {
    await page.selectOption(`${BAR} select[aria-label="Layout"]`, layout);
    if (layout !== 'overlay') {
      assert.deepEqual(await penAt(page, SECOND_VIDEO, RIGHT_SECOND), [true], layout);
      assert.deepEqual(await penAt(page, '#v', LEFT_FIRST), [true], layout);
    }
  }

  // The second's drawing follows the second's time, not the first's.
  await pauseVideoAt(page, SECOND_VIDEO, SECOND_AT + 5);
  assert.deepEqual(await penAt(page, SECOND_VIDEO, RIGHT_SECOND), [false], 'the second past its hold');
  assert.deepEqual(await penAt(page, '#v', LEFT_FIRST), [true], 'the first still at its time');
  await pauseVideoAt(page, SECOND_VIDEO, SECOND_AT);
  assert.deepEqual(await penAt(page, SECOND_VIDEO, RIGHT_SECOND), [true], 'the second back at its time');

  const { bytes } = await download(page, (p) => p.click(`${BAR} button[aria-label="Save a snapshot of the pair as shown"]`));
  const stage = await page.locator('#stage').boundingBox();
  const size = page.viewportSize();
  const [second] = await framePlaces(page, SECOND_VIDEO, RIGHT_SECOND);
  const [first] = await framePlaces(page, '#v', LEFT_FIRST);
  const picture = await picturePixels(page, bytes, [[0, 0]]);
  const [width, height] = picture.size;
  const { pixels } = await picturePixels(page, bytes, [second, first].map(([x, y]) => [(x * size.width - stage.x) / width, (y * size.height - stage.y) / height]));
  assert.deepEqual(pixels.map(isPen), [true, true], 'both drawings in the snapshot');

  const project = JSON.parse((await exportWork(page, 'Project')).text);
  await page.click('#panel .item[data-action="clear"]');
  assert.deepEqual([await penAt(page, SECOND_VIDEO, RIGHT_SECOND), await penAt(page, '#v', LEFT_FIRST)], [[false], [false]], 'Clear clears both');
  assert.equal(project.drawings.drawings.length, 1);
  assert.ok(Math.abs(project.drawings.drawings[0].time - FIRST_AT) < 0.02, 'the first\'s at its time');
  assert.equal(project.pair.drawings.length, 1);
  assert.ok(Math.abs(project.pair.drawings[0].time - SECOND_AT) < 0.02, 'the second\'s at its own time');
  assert.deepEqual(problems, []);
});
