// Drawings as part of the source's work: kept across reloads, carried by the
// JSON project both ways, checked before import, and marked on the timeline.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { videoReady, pauseAt, pressKey, surfaceBox, drawStroke, surfacePixels, surfaceDigest } from '../lib/gestures.mjs';
import { exportWork, importWork, closeDrawer, timelineMarks, CLIP_LENGTH } from '../lib/analysis.mjs';
import { workReady } from '../lib/work-store.mjs';

const suite = playerSuite();

async function openAt(t, seconds) {
  const player = await suite.open(t);
  await videoReady(player.page);
  await workReady(player.page);
  await pauseAt(player.page, seconds);
  return player;
}

// A line at 5 s, a circle and a label at 12 s, a spotlight at 20 s; the
// digest of the surface at each of those times.
async function drawMoments(page) {
  const digests = {};
  await pauseAt(page, 5);
  await pressKey(page, 'i');
  await drawStroke(page, [[0.1, 0.2], [0.9, 0.2]]);
  digests[5] = await surfaceDigest(page);
  await pauseAt(page, 12);
  await pressKey(page, 'o');
  await pressKey(page, 'x');
  await drawStroke(page, [[0.3, 0.3], [0.6, 0.7]]);
  await pressKey(page, 't');
  const box = await surfaceBox(page);
  await page.mouse.click(...box.at([0.2, 0.8]));
  await page.keyboard.type('Press here');
  await pressKey(page, 'Enter');
  digests[12] = await surfaceDigest(page);
  await pauseAt(page, 20);
  await pressKey(page, 'h');
  await drawStroke(page, [[0.4, 0.4], [0.6, 0.6]]);
  digests[20] = await surfaceDigest(page);
  return digests;
}

async function digestsAt(page, times) {
  const digests = {};
  for (const time of times) {
    await pauseAt(page, time);
    digests[time] = await surfaceDigest(page);
  }
  return digests;
}

test('drawings are kept with the source\'s work and come back on reload', async (t) => {
  const { page } = await openAt(t, 5);
  const drawn = await drawMoments(page);
  await page.reload();
  await videoReady(page);
  await workReady(page);
  assert.deepEqual(await digestsAt(page, [5, 12, 20]), drawn);
});

test('the JSON project carries the drawings to a fresh page, and a broken one imports nothing', async (t) => {
  const { page } = await openAt(t, 5);
  const drawn = await drawMoments(page);
  const project = JSON.parse((await exportWork(page, 'Project')).text);
  assert.equal(project.drawings.version, 2);
  assert.deepEqual(project.drawings.drawings.map((d) => [d.tool, d.time]),
    [['line', 5], ['circle', 12], ['text', 12], ['spotlight', 20]]);
  assert.equal(project.drawings.drawings[2].text, 'Press here');

  const fresh = (await openAt(t, 5)).page;
  const broken = structuredClone(project);
  broken.drawings.drawings[1].colour = 'pink';
  const told = await importWork(fresh, 'broken.json', JSON.stringify(broken), 'replace');
  assert.match(told, /drawing 2: a drawing of an unknown colour or width/);
  assert.deepEqual(await surfacePixels(fresh, [[0.5, 0.2]]), [[0, 0, 0, 0]]);
  await importWork(fresh, 'project.json', JSON.stringify(project), 'replace');
  // Read on a stage of the size they were drawn on.
  await closeDrawer(fresh);
  assert.deepEqual(await digestsAt(fresh, [5, 12, 20]), drawn);
});

test('each drawing is a mark on the timeline over its hold, in the drawing style', async (t) => {
  const { page } = await openAt(t, 5);
  await drawStroke(page, [[0.1, 0.2], [0.9, 0.2]]);
  await pauseAt(page, 20);
  await pressKey(page, 'x');
  await drawStroke(page, [[0.1, 0.5], [0.9, 0.5]]);
  const marks = (await timelineMarks(page)).filter((mark) => mark.tip.startsWith('Pen'));
  assert.equal(marks.length, 2);
  for (const [mark, start, colour] of [[marks[0], 5, 'rgb(255, 255, 0)'], [marks[1], 20, 'rgb(255, 0, 0)']]) {
    assert.ok(Math.abs(mark.from - start / CLIP_LENGTH) < 0.01, `from ${mark.from}`);
    assert.ok(Math.abs(mark.to - (start + 4) / CLIP_LENGTH) < 0.01, `to ${mark.to}`);
    assert.equal(mark.colour, colour);
  }
  assert.equal((await timelineMarks(page)).filter((mark) => mark.kind === 'drawing').length, 2);
  await pressKey(page, 'ControlOrMeta+z');
  assert.equal((await timelineMarks(page)).filter((mark) => mark.tip.startsWith('Pen')).length, 1);
});
