// The timeline by code: a lane per code, zoom about the playhead, the time
// and the event under the pointer, and events trimmed by a drag or a key.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { CLIP_LENGTH, openPaused, exportWork, parseCsv } from '../lib/analysis.mjs';

const suite = playerSuite();
const RULER = 16;
const LANE = 14;
const NAMES = 84;

async function savedEvents(page) {
  return parseCsv((await exportWork(page, 'CSV')).text).events;
}

// Where a time lies on the lanes and what a lane shows there, in page pixels.
async function lanes(page) {
  const box = await page.locator('#lanes').boundingBox();
  return {
    point: (lane, x) => [box.x + x, box.y + RULER + lane * LANE + LANE / 2],
    // The colour drawn at x in the middle of the lane.
    colourAt: (lane, x) => page.evaluate(([l, at, ruler, height]) => {
      const canvas = document.querySelector('#lanes');
      const scale = canvas.width / canvas.clientWidth;
      const [r, g, b] = canvas.getContext('2d').getImageData(Math.round(at * scale), Math.round((ruler + l * height + height / 2) * scale), 1, 1).data;
      return `rgb(${r}, ${g}, ${b})`;
    }, [lane, x, RULER, LANE]),
    xOf: (time, view = [0, CLIP_LENGTH]) => NAMES + (time - view[0]) / (view[1] - view[0]) * (box.width - NAMES),
  };
}

// The page paused at 10 s with a Pass tagged there (5 s to 13 s) and the lanes open.
async function openWithPass(t) {
  const { page } = await openPaused(suite, t);
  await pauseAt(page, 10);
  await pressKey(page, '4');
  await page.click('#lanes-toggle');
  return { page, view: await lanes(page) };
}

async function hoverTip(page, [x, y]) {
  await page.mouse.move(x, y);
  return page.textContent('#lanes-tip');
}

test('each code has its lane, an event shows in its own, and the tip tells the time and the event under the pointer', async (t) => {
  const { page, view } = await openWithPass(t);
  // Pass is the fourth code: its lane holds the event 5 s to 13 s, the others nothing there.
  assert.equal(await view.colourAt(3, view.xOf(9)), 'rgb(43, 158, 91)');
  assert.notEqual(await view.colourAt(0, view.xOf(9)), 'rgb(43, 158, 91)');
  assert.equal(await hoverTip(page, view.point(3, view.xOf(9))), '00:09 · Pass 00:05.0–00:13.0');
  assert.equal(await hoverTip(page, view.point(3, view.xOf(20))), '00:20');
  // Zoomed in about the playhead (10 s), 20 s leaves the view and 9 s moves away from 10 s.
  await pressKey(page, '=');
  await pressKey(page, '=');
  const zoomed = await hoverTip(page, view.point(3, view.xOf(9)));
  assert.match(zoomed, /^00:09 · Pass/, 'still on the event');
  assert.notEqual(await hoverTip(page, view.point(3, view.xOf(20))), '00:20');
  await pressKey(page, '0');
  assert.equal(await hoverTip(page, view.point(3, view.xOf(20))), '00:20', 'the whole match again');
});

test('an event\'s end dragged in its lane, and its start set by Alt+[, each trim it as one step', async (t) => {
  const { page, view } = await openWithPass(t);
  await page.mouse.move(...view.point(3, view.xOf(13)));
  await page.mouse.down();
  await page.mouse.move(...view.point(3, view.xOf(17)), { steps: 4 });
  await page.mouse.up();
  const [dragged] = await savedEvents(page);
  assert.ok(Math.abs(dragged.end - 17) < 0.1 && dragged.start === 5, JSON.stringify(dragged));
  await pauseAt(page, 7);
  await page.keyboard.press('Alt+BracketLeft');
  assert.match(await noteText(page), /^Trimmed Pass: 00:07\.0–00:1[67]\.\d\.$/);
  assert.deepEqual((await savedEvents(page)).map(({ start, end }) => [start, end]), [[7, dragged.end]]);
  // Outside every event there is nothing to trim.
  await pauseAt(page, 30);
  await page.keyboard.press('Alt+BracketLeft');
  assert.equal(await noteText(page), 'No event is current here to trim.');
  await page.keyboard.press('ControlOrMeta+z');
  assert.deepEqual((await savedEvents(page)).map(({ start }) => start), [5]);
  await page.keyboard.press('ControlOrMeta+z');
  assert.deepEqual((await savedEvents(page)).map(({ start, end }) => [start, end]), [[5, 13]]);
});
