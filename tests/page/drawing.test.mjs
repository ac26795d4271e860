// The telestrator's tools and colours, drawings held at their moment, drawing
// mode, undo across kinds, and a finger drawing as the mouse does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import { exportWork, importWork } from '../lib/analysis.mjs';
import {
  videoReady, pauseAt, pressKey, clickOn, keyPress, surfaceBox, drawStroke, noteText, surfacePixels, surfaceDigest, drawnPixelCount,
  download, openLocalFile, picturePixels, framePixels,
} from '../lib/gestures.mjs';

const suite = playerSuite();

const YELLOW = [255, 255, 0, 255];
const RED = [255, 0, 0, 255];
const WHITE = [255, 255, 255, 255];
const CYAN = [0, 255, 255, 255];
const BLACK = [0, 0, 0, 255];
const CLEAR = [0, 0, 0, 0];
// The spotlight's shade: black at 60 %.
const SHADE = [0, 0, 0, 153];

// How many pixels of the surface have this colour, within a box of fractions.
function colourCount(page, colour, [left, top, right, bottom]) {
  return page.evaluate(({ rgba, box }) => {
    const canvas = document.querySelector('#stage canvas');
    const [x0, y0] = [Math.floor(box[0] * canvas.width), Math.floor(box[1] * canvas.height)];
    const { data } = canvas.getContext('2d').getImageData(x0, y0,
      Math.ceil((box[2] - box[0]) * canvas.width), Math.ceil((box[3] - box[1]) * canvas.height));
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (rgba.every((c, k) => data[i + k] === c)) count += 1;
    return count;
  }, { rgba: colour, box: [left, top, right, bottom] });
}

// Opens the page with the demo paused at seconds, ready to draw.
async function openAt(t, seconds = 5, options) {
  const player = await suite.open(t, null, options);
  await videoReady(player.page);
  await pauseAt(player.page, seconds);
  return player;
}

async function strip(page) {
  await page.hover('#stage');
  return page.locator('#drawtools');
}

// keys: pressed before the drag to pick tool, colour and width.
const SHAPES = [
  { name: 'the pen, yellow', keys: [], drag: [[0.1, 0.1], [0.4, 0.1], [0.4, 0.3]], on: [[0.25, 0.1], [0.4, 0.2]], colour: YELLOW, off: [[0.25, 0.2]] },
  { name: 'a line, red', keys: ['i', 'x'], drag: [[0.1, 0.5], [0.5, 0.5]], on: [[0.2, 0.5], [0.45, 0.5]], colour: RED, off: [[0.3, 0.55], [0.6, 0.5]] },
  { name: 'a thick arrow, white', keys: ['a', 'x', 'x', 'w'], drag: [[0.1, 0.8], [0.6, 0.8]], on: [[0.2, 0.8], [0.2, 0.81], [0.58, 0.8]], colour: WHITE, off: [[0.2, 0.85], [0.65, 0.8]] },
];

for (const { name, keys, drag, on, colour, off } of SHAPES) {
  test(`${name} lands where it was drawn`, async (t) => {
    const { page } = await openAt(t);
    for (const key of keys) await pressKey(page, key);
    await drawStroke(page, drag);
    const pixels = await surfacePixels(page, [...on, ...off]);
    assert.deepEqual(pixels, [...on.map(() => colour), ...off.map(() => CLEAR)]);
  });
}

test('a long pen stroke keeps at most 1000 points and still goes where it was drawn', async (t) => {
  const { page } = await openAt(t);
  // Rows of a zigzag, 1,050 moves of the pointer in all.
  const zigzag = Array.from({ length: 16 }, (_, i) => [i % 2 ? 0.1 : 0.9, 0.1 + i * 0.05]);
  await drawStroke(page, zigzag, { steps: 70 });
  const middles = zigzag.slice(1).map(([x, y], i) => [(x + zigzag[i][0]) / 2, (y + zigzag[i][1]) / 2]);
  assert.deepEqual(await surfacePixels(page, middles), middles.map(() => YELLOW));
  const project = JSON.parse((await exportWork(page, 'Project')).text);
  const kept = project.drawings.drawings[0].points.length;
  assert.ok(kept <= 1000 && kept >= zigzag.length, `${kept} points kept`);
});

test('a project with a pen drawing of more than 1000 points is refused and says why', async (t) => {
  const { page } = await openAt(t);
  await drawStroke(page, [[0.1, 0.2], [0.9, 0.2]]);
  const project = JSON.parse((await exportWork(page, 'Project')).text);
  const stroke = project.drawings.drawings[0];
  stroke.points = Array.from({ length: 1001 }, (_, i) => [i * 0.5, 100 + (i % 2)]);
  const told = await importWork(page, 'long.json', JSON.stringify(project), 'replace');
  assert.equal(told, 'Nothing imported from long.json: drawings: drawing 1: a pen stroke of more than 1000 points.');
  assert.deepEqual(await surfacePixels(page, [[0.5, 0.2]]), [YELLOW]);
});

test('a label is typed in place and drawn there in the colour chosen on the strip', async (t) => {
  const { page } = await openAt(t);
  const tools = await strip(page);
  await tools.getByRole('button', { name: 'Text (T)' }).click();
  await tools.getByRole('button', { name: 'Black' }).click();
  const box = await surfaceBox(page);
  await page.mouse.click(...box.at([0.3, 0.5]));
  const field = page.getByRole('textbox', { name: 'Label text' });
  await field.waitFor();
  await page.keyboard.type('GOAL');
  await pressKey(page, 'Enter');
  assert.equal(await field.count(), 0);
  assert.ok(await colourCount(page, BLACK, [0.3, 0.4, 0.5, 0.6]) > 50, 'black letters right of the press');
  assert.equal(await colourCount(page, BLACK, [0, 0, 0.29, 1]), 0, 'nothing left of it');
  // Escape drops a label.
  await page.mouse.click(...box.at([0.3, 0.8]));
  await field.waitFor();
  await page.keyboard.type('drop');
  await pressKey(page, 'Escape');
  assert.equal(await colourCount(page, BLACK, [0.3, 0.7, 0.6, 0.9]), 0);
});

// A drag from (x, y), pixels from the surface's middle, by (dx, dy): a circle
// about the press through the release, or with Shift the ellipse of the box.
// on and off: pixels from the middle.
const ROUND = [
  { name: 'a horizontal drag gives a circle about the press', shift: false, from: [0, 0], by: [90, 0],
    on: [[90, 0], [-90, 0], [0, 90], [0, -90], [64, 64]], off: [[0, 0], [0, 40], [120, 0]] },
  { name: 'a vertical drag gives the same circle', shift: false, from: [0, 0], by: [0, -90],
    on: [[90, 0], [-90, 0], [0, 90], [0, -90]], off: [[0, 0], [40, 0]] },
  { name: 'with Shift, a flat drag gives the flat ellipse of its box', shift: true, from: [-90, -30], by: [180, 60],
    on: [[90, 0], [-90, 0], [0, 30], [0, -30]], off: [[0, 0], [0, 60], [0, -60]] },
];

for (const { name, shift, from, by, on, off } of ROUND) {
  test(`the circle tool: ${name}`, async (t) => {
    const { page } = await openAt(t);
    for (const key of ['o', 'x', 'x', 'x']) await pressKey(page, key);
    const box = await surfaceBox(page);
    const at = ([x, y]) => [0.5 + x / box.width, 0.5 + y / box.height];
    if (shift) await page.keyboard.down('Shift');
    await drawStroke(page, [at(from), at([from[0] + by[0], from[1] + by[1]])]);
    if (shift) await page.keyboard.up('Shift');
    const pixels = await surfacePixels(page, [...on, ...off].map(at));
    assert.deepEqual(pixels, [...on.map(() => CYAN), ...off.map(() => CLEAR)]);
  });
}

test('the spotlight shades the picture round its circle, and never the drawings made before it', async (t) => {
  // A stage taller than the picture, which shown whole has bars above and below.
  const { page } = await openAt(t, 5, { viewport: { width: 768, height: 1024 } });
  await pressKey(page, 'x');
  await pressKey(page, 'w');
  await drawStroke(page, [[0.1, 0.2], [0.9, 0.2]]);
  await pressKey(page, 'h');
  const box = await surfaceBox(page);
  const at = ([x, y]) => [0.5 + x / box.width, 0.6 + y / box.height];
  await drawStroke(page, [at([0, 0]), at([0, 80])]);
  const [line, shaded, lit, litBelow] = await surfacePixels(page, [[0.3, 0.2], [0.3, 0.4], at([50, 0]), at([0, 60])]);
  assert.deepEqual({ line, shaded, lit, litBelow }, { line: RED, shaded: SHADE, lit: CLEAR, litBelow: CLEAR });
  // Shown whole, the picture is letterboxed: the bars beside it stay as they are.
  await pressKey(page, 'v');
  const bar = (1 - box.width * 9 / 16 / box.height) / 2;
  const [above, picture] = await surfacePixels(page, [[0.5, bar / 2], [0.1, bar + 0.02]]);
  assert.deepEqual({ above, picture }, { above: CLEAR, picture: SHADE });
});

test('in full screen the drawing surface covers the stage and the tool strip comes along', async (t) => {
  const { page } = await openAt(t);
  await pressKey(page, 'o');
  await drawStroke(page, [[0.3, 0.3], [0.4, 0.4]]);
  await pressKey(page, 'f');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
  const [stage, canvas] = await page.evaluate(() => ['#stage', '#stage canvas'].map((selector) => {
    const { width, height } = document.querySelector(selector).getBoundingClientRect();
    return [width, height];
  }));
  assert.deepEqual(canvas, stage);
  assert.deepEqual(stage, [1280, 900]);
  assert.ok(await drawnPixelCount(page) > 0, 'the circle still shows');
  await page.mouse.move(640, 450);
  const tools = page.locator('#stage #drawtools');
  await tools.getByRole('button', { name: 'Pen (B)' }).click();
  assert.equal(await tools.getByRole('button', { name: 'Pen (B)' }).getAttribute('aria-pressed'), 'true');
  await page.evaluate(() => document.exitFullscreen());
  // Back in the page, over the stage's top edge.
  await page.waitForFunction(() => document.querySelector('#drawtools').parentNode === document.body);
  const [stripTop, stageTop] = await page.evaluate(() => ['#drawtools', '#stage'].map((s) => document.querySelector(s).getBoundingClientRect().top));
  assert.ok(stripTop >= stageTop && stripTop < stageTop + 20, `strip at ${stripTop}, stage at ${stageTop}`);
});

test('a drawing shows from its time for its hold, hides outside it and shows again after a seek back', async (t) => {
  const { page } = await openAt(t, 10);
  await drawStroke(page, [[0.2, 0.5], [0.8, 0.5]]);
  const shown = async () => (await surfacePixels(page, [[0.5, 0.5]]))[0][3] > 0;
  const STEPS = [[10, true], [13.9, true], [14.1, false], [9.9, false], [30, false], [12, true]];
  for (const [time, expected] of STEPS) {
    await pauseAt(page, time);
    assert.equal(await shown(), expected, `at ${time} s`);
  }
  await page.hover('#stage');
  await page.selectOption('#drawtools select[aria-label="How long a drawing shows"]', { label: 'until cleared' });
  for (const [time, expected] of [[30, true], [9.9, false], [10, true]]) {
    await pauseAt(page, time);
    assert.equal(await shown(), expected, `until cleared, at ${time} s`);
  }
  // Played through, it goes at the end of its hold.
  await page.selectOption('#drawtools select[aria-label="How long a drawing shows"]', { label: '2 s' });
  await pauseAt(page, 11);
  assert.equal(await shown(), true);
  await page.evaluate(() => document.querySelector('#v').play());
  await page.waitForFunction(() => document.querySelector('#v').currentTime > 12.1);
  assert.equal(await shown(), false);
});

test('with pause at drawings, playback stops at a drawing for its hold and then goes on', async (t) => {
  const { page } = await openAt(t, 6);
  await drawStroke(page, [[0.2, 0.5], [0.8, 0.5]]);
  const tools = await strip(page);
  await tools.getByRole('combobox', { name: 'How long a drawing shows' }).selectOption({ label: '2 s' });
  await tools.getByRole('checkbox').check();
  await pauseAt(page, 5);
  const stopped = page.evaluate(() => new Promise((resolve) => {
    const video = document.querySelector('#v');
    video.addEventListener('pause', () => {
      const at = video.currentTime;
      const since = performance.now();
      video.addEventListener('play', () => resolve({ at, held: performance.now() - since }), { once: true });
    }, { once: true });
    video.play();
  }));
  const { at, held } = await stopped;
  assert.ok(at >= 6 && at < 6.2, `paused at ${at}`);
  assert.ok(held >= 1900, `held ${held} ms`);
});

test('without it, playback runs through a drawing', async (t) => {
  const { page } = await openAt(t, 6);
  await drawStroke(page, [[0.2, 0.5], [0.8, 0.5]]);
  await pauseAt(page, 5);
  await page.evaluate(() => document.querySelector('#v').play());
  await page.waitForFunction(() => document.querySelector('#v').currentTime > 7);
  assert.equal(await page.evaluate(() => document.querySelector('#v').paused), false);
});

test('undo and redo go back and forth over every kind of drawing and a clear', async (t) => {
  const { page } = await openAt(t);
  const pictures = [await surfaceDigest(page)];
  const box = await surfaceBox(page);
  const DRAWINGS = [
    async () => drawStroke(page, [[0.1, 0.2], [0.6, 0.2], [0.6, 0.6]]),
    async () => { await pressKey(page, 'i'); await drawStroke(page, [[0.1, 0.9], [0.9, 0.1]]); },
    async () => { await pressKey(page, 'a'); await drawStroke(page, [[0.2, 0.1], [0.2, 0.9]]); },
    async () => { await pressKey(page, 'o'); await drawStroke(page, [[0.3, 0.3], [0.8, 0.8]]); },
    async () => {
      await pressKey(page, 't');
      await page.mouse.click(...box.at([0.4, 0.5]));
      await page.getByRole('textbox', { name: 'Label text' }).waitFor();
      await page.keyboard.type('Run');
      await pressKey(page, 'Enter');
    },
    async () => { await pressKey(page, 'h'); await drawStroke(page, [[0.5, 0.5], [0.9, 0.9]]); },
  ];
  for (const draw of DRAWINGS) {
    await draw();
    pictures.push(await surfaceDigest(page));
  }
  assert.equal(new Set(pictures).size, pictures.length);
  for (let i = pictures.length - 2; i >= 0; i -= 1) {
    await pressKey(page, 'ControlOrMeta+z');
    assert.equal(await surfaceDigest(page), pictures[i], `undo to ${i}`);
  }
  for (let i = 1; i < pictures.length; i += 1) {
    await pressKey(page, i % 2 ? 'ControlOrMeta+Shift+z' : 'Control+y');
    assert.equal(await surfaceDigest(page), pictures[i], `redo to ${i}`);
  }
  await pressKey(page, 'c');
  assert.equal(await surfaceDigest(page), pictures[0]);
  await pressKey(page, 'ControlOrMeta+z');
  assert.equal(await surfaceDigest(page), pictures.at(-1));
});

test('Clear drawing clears what shows now and leaves the drawings of other moments', async (t) => {
  const { page } = await openAt(t, 5);
  await drawStroke(page, [[0.2, 0.3], [0.8, 0.3]]);
  await pauseAt(page, 20);
  await drawStroke(page, [[0.2, 0.6], [0.8, 0.6]]);
  await page.locator('#panel .item', { hasText: 'Clear drawing' }).click();
  assert.deepEqual(await surfacePixels(page, [[0.5, 0.3], [0.5, 0.6]]), [CLEAR, CLEAR]);
  await pauseAt(page, 5);
  assert.deepEqual(await surfacePixels(page, [[0.5, 0.3], [0.5, 0.6]]), [YELLOW, CLEAR]);
});

const MODE_TRIGGERS = [clickOn('#panel .item:nth-of-type(2)', 'Telestrator draw'), keyPress('d')];

for (const { name, act } of MODE_TRIGGERS) {
  test(`${name} turns drawing mode off and on: off, the pointer reaches the video and the drawing stays`, async (t) => {
    const { page } = await openAt(t);
    const button = page.locator('#panel .item', { hasText: 'Telestrator draw' });
    assert.equal(await button.getAttribute('aria-pressed'), 'true');
    await drawStroke(page, [[0.2, 0.3], [0.8, 0.3]]);
    const drawn = await surfaceDigest(page);
    const lowerEdge = () => page.evaluate(() => {
      const box = document.querySelector('#v').getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.bottom - 5);
      return hit.id || hit.tagName.toLowerCase();
    });
    assert.equal(await lowerEdge(), 'canvas');
    await act(page);
    assert.equal(await button.getAttribute('aria-pressed'), 'false');
    assert.equal(await noteText(page), 'Telestrator draw — active');
    assert.equal(await lowerEdge(), 'v');
    assert.equal(await surfaceDigest(page), drawn);
    await drawStroke(page, [[0.2, 0.6], [0.8, 0.6]]);
    assert.equal(await surfaceDigest(page), drawn);
    const look = (selector) => page.$eval(selector, (e) => getComputedStyle(e).opacity + getComputedStyle(e).borderStyle);
    assert.notEqual(await look('#panel .item:nth-of-type(2)'), await look('#panel .item:nth-of-type(3)'));
    await act(page);
    assert.equal(await button.getAttribute('aria-pressed'), 'true');
    assert.equal(await look('#panel .item:nth-of-type(2)'), await look('#panel .item:nth-of-type(3)'));
    assert.equal(await lowerEdge(), 'canvas');
  });
}

test('a finger\'s drag draws as the mouse does', async (t) => {
  const { page } = await openAt(t, 5, { viewport: { width: 1280, height: 900 }, hasTouch: true });
  const box = await surfaceBox(page);
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, point) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: point ? [{ x: point[0], y: point[1] }] : [],
  });
  await touch('touchStart', box.at([0.2, 0.4]));
  for (let i = 1; i <= 10; i += 1) await touch('touchMove', box.at([0.2 + i * 0.06, 0.4]));
  await touch('touchEnd');
  const pixels = await surfacePixels(page, [[0.3, 0.4], [0.5, 0.4], [0.75, 0.4]]);
  assert.deepEqual(pixels, [YELLOW, YELLOW, YELLOW]);
});

test('the shortcut list names the drawing keys', async (t) => {
  const { page } = await suite.open(t);
  await pressKey(page, '?');
  const text = await page.locator('#shortcuts').textContent();
  for (const words of ['Drawing mode on / off', 'Pen tool', 'Line tool', 'Arrow tool', 'Circle tool', 'Text tool',
    'Spotlight tool', 'Next drawing colour', 'Thin / thick line', 'Whole picture / fill the stage']) {
    assert.ok(text.includes(words), words);
  }
});

test('a snapshot holds the drawings shown, shapes and spotlight among them', async (t) => {
  const { page } = await suite.open(t);
  await openLocalFile(page, path.join(fixtures, 'clip.webm'));
  await pauseAt(page, 5);
  await pressKey(page, 'h');
  await drawStroke(page, [[0.6, 0.2], [0.9, 0.8]]);
  for (const key of ['a', 'w', 'x']) await pressKey(page, key);
  await drawStroke(page, [[0.2, 0.5], [0.5, 0.5]]);
  // Inside the arrow's head, outside the spotlight, inside it.
  const places = [[0.48, 0.5], [0.1, 0.1], [0.75, 0.5]];
  const frame = await framePixels(page, places);
  const shot = await download(page, (p) => pressKey(p, 's'));
  const [arrow, shaded, lit] = (await picturePixels(page, shot.bytes, places)).pixels;
  assert.ok(arrow[0] > 200 && arrow[1] < 60 && arrow[2] < 60, `red arrow head: ${arrow}`);
  assert.ok(shaded.slice(0, 3).every((c, i) => Math.abs(c - frame[1][i] * 0.4) <= 3), `shaded ${shaded} of ${frame[1]}`);
  assert.deepEqual(lit, frame[2]);
});
