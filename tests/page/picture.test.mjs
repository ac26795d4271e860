// Drawings stay on the picture they were made on, at every size of the
// window and in full screen, and in a snapshot; the whole picture on request.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import { exportWork } from '../lib/analysis.mjs';
import { workReady } from '../lib/work-store.mjs';
import { steadyRead } from '../lib/wait.mjs';
import {
  openLocalFile, videoReady, pauseAt, pressKey, surfaceBox, surfacePixels, drawnOnFrame, drawnOnPicture, download, framePixels, picturePixels,
  clickOn, keyPress,
} from '../lib/gestures.mjs';

const suite = playerSuite();

async function openAt(t, viewport, seconds = 5) {
  const player = await suite.open(t, null, { viewport });
  await videoReady(player.page);
  await pauseAt(player.page, seconds);
  return player;
}

async function writeLabel(page, at, text) {
  await pressKey(page, 't');
  const box = await surfaceBox(page);
  await page.mouse.click(...box.at(at));
  await page.getByRole('textbox', { name: 'Label text' }).waitFor();
  await page.keyboard.type(text);
  await pressKey(page, 'Enter');
}

const fitOf = (page) => page.$eval('#v', (video) => getComputedStyle(video).objectFit);

function samePlace(found, expected, tolerance, where) {
  assert.ok(found, `${where}: nothing drawn`);
  assert.ok(found.every((edge, i) => Math.abs(edge - expected[i]) <= tolerance),
    `${where}: ${JSON.stringify(found)} against ${JSON.stringify(expected)}`);
}

test('a label stays on the same pixels of the picture at 1280×800, at 390×844, in full screen and in a snapshot', async (t) => {
  const { page } = await openAt(t, { width: 1280, height: 800 });
  await writeLabel(page, [0.45, 0.4], 'GOAL');
  const made = await drawnOnFrame(page);
  assert.equal(await fitOf(page), 'cover');
  // Each window as the user reaches it, and the fit it shows the picture with.
  const PLACES = [
    { name: '390×844', go: () => page.setViewportSize({ width: 390, height: 844 }), fit: 'contain' },
    { name: '390×844, filled', go: () => pressKey(page, 'v'), fit: 'cover' },
    { name: '1280×800 again', go: () => page.setViewportSize({ width: 1280, height: 800 }), fit: 'cover' },
    {
      name: 'full screen',
      go: async () => {
        await pressKey(page, 'f');
        await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
      },
      fit: 'contain',
    },
  ];
  for (const { name, go, fit } of PLACES) {
    await go();
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    assert.equal(await fitOf(page), fit, name);
    samePlace(await drawnOnFrame(page), made, 0.015, name);
  }
  // The demo may not be read: the snapshot is the drawing alone, at the frame's size.
  const shot = await download(page, (p) => pressKey(p, 's'));
  samePlace(await drawnOnPicture(page, shot.bytes), made, 0.025, 'the snapshot');
});

// Fractions of the frame, to find on the screen where the whole frame would
// show: the middles of the fixture's colour bars, its edges among them.
const FRAME_PLACES = [[0.94, 0.2], [0.19, 0.5], [0.44, 0.2], [0.69, 0.6], [0.94, 0.6]];

// The screen's pixels where the frame shown whole in the stage would put
// those places, and a place of the stage beside that box.
async function wholeFrameOnScreen(page) {
  const { stage, video } = await page.evaluate(() => {
    const { x, y, width, height } = document.querySelector('#stage').getBoundingClientRect();
    const v = document.querySelector('#v');
    return { stage: { x, y, width, height }, video: [v.videoWidth, v.videoHeight] };
  });
  const scale = Math.min(stage.width / video[0], stage.height / video[1]);
  const [w, h] = [video[0] * scale, video[1] * scale];
  const left = stage.x + (stage.width - w) / 2;
  const top = stage.y + (stage.height - h) / 2;
  const size = page.viewportSize();
  const at = ([fx, fy]) => [(left + fx * w) / size.width, (top + fy * h) / size.height];
  const beside = w < stage.width - 8 ? [left - 4, top + h / 2] : [left + w / 2, top - 4];
  const places = [...FRAME_PLACES.map(at), [beside[0] / size.width, beside[1] / size.height]];
  // The new fit, or the paused frame, may be painted a frame late.
  const pixels = await steadyRead(async () => (await picturePixels(page, await page.screenshot(), places)).pixels);
  return { places: pixels.slice(0, -1), beside: pixels.at(-1) };
}

const near = (a, b) => a.slice(0, 3).every((c, i) => Math.abs(c - b[i]) <= 48);

for (const { name, act } of [clickOn('#drawtools button[aria-label="Whole picture (V)"]', 'Whole picture'), keyPress('v')]) {
  test(`${name} shows the whole frame, letterboxed, and the choice is remembered`, async (t) => {
    const { page } = await openAt(t, { width: 768, height: 1024 });
    // A file of this machine, whose picture the page may read.
    await openLocalFile(page, path.join(fixtures, 'clip.webm'));
    await pauseAt(page, 5);
    assert.equal(await fitOf(page), 'cover');
    const frame = await framePixels(page, FRAME_PLACES);
    const filled = await wholeFrameOnScreen(page);
    assert.ok(!filled.places.every((pixel, i) => near(pixel, frame[i])), 'filled, the frame is cut');
    await page.hover('#stage');
    await act(page);
    assert.equal(await fitOf(page), 'contain');
    await page.mouse.move(1, 1);
    const whole = await wholeFrameOnScreen(page);
    whole.places.forEach((pixel, i) => assert.ok(near(pixel, frame[i]), `${FRAME_PLACES[i]}: ${pixel} against ${frame[i]}`));
    assert.ok(whole.beside.slice(0, 3).every((c) => c < 16), `beside the picture: ${whole.beside}`);
    await page.hover('#stage');
    assert.equal(await page.getAttribute('#drawtools button[aria-label="Whole picture (V)"]', 'aria-pressed'), 'true');
    await page.reload();
    await videoReady(page);
    assert.equal(await fitOf(page), 'contain');
  });
}

// Where the page starts: narrow windows and full screen show the whole
// picture, wide windows fill the stage as they always did.
const STARTS = [
  { width: 390, height: 844, fullscreen: false, fit: 'contain' },
  { width: 768, height: 1024, fullscreen: false, fit: 'cover' },
  { width: 1024, height: 768, fullscreen: false, fit: 'cover' },
  { width: 1280, height: 800, fullscreen: false, fit: 'cover' },
  { width: 1280, height: 800, fullscreen: true, fit: 'contain' },
];

test('the picture starts whole below 700 px and in full screen, and fills the stage from there up', async (t) => {
  for (const { width, height, fullscreen, fit } of STARTS) {
    const { page } = await openAt(t, { width, height });
    if (fullscreen) {
      await pressKey(page, 'f');
      await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    }
    assert.equal(await fitOf(page), fit, `${width}×${height}${fullscreen ? ', full screen' : ''}`);
  }
});

// The earlier page kept drawings on a 640×360 surface stretched over the
// stage; the user saw them at the same fractions of the stage.
function savedOnOldSurface() {
  const line = { tool: 'line', colour: '#ff0', width: 8, time: 5, points: [[160, 90], [480, 90]] };
  const circle = { tool: 'circle', colour: '#0ff', width: 4, time: 5, points: [[400, 200], [600, 300]] };
  localStorage.setItem('orbalix-sports.work.demo', JSON.stringify({
    format: 'orbalix-sports-work', version: 1, source: { kind: 'demo', name: 'MDN Flower CC0', key: 'demo' },
    parts: { drawings: { version: 1, hold: 4, pauses: false, drawings: [line, circle] } },
  }));
}

test('drawings saved by the earlier page come back where they showed, moved onto the picture once', async (t) => {
  const { page } = await suite.open(t, null, { viewport: { width: 1280, height: 800 }, beforeLoad: savedOnOldSurface });
  await videoReady(page);
  // The saved drawings arrive with the work, which a busy browser reads after the video is ready.
  await workReady(page);
  await pauseAt(page, 5);
  const YELLOW = [255, 255, 0, 255];
  const CYAN = [0, 255, 255, 255];
  const CLEAR = [0, 0, 0, 0];
  // The line across the top quarter; the circle, then the ellipse of its box.
  const pixels = await surfacePixels(page, [[0.3, 0.25], [0.7, 0.25], [0.5, 0.3], [0.625, 0.694], [0.78125, 0.5556], [0.78, 0.69]]);
  assert.deepEqual(pixels, [YELLOW, YELLOW, CLEAR, CYAN, CYAN, CLEAR]);
  const project = JSON.parse((await exportWork(page, 'Project')).text);
  assert.equal(project.drawings.version, 2);
  assert.deepEqual(project.drawings.drawings.map(({ tool, ellipse }) => [tool, ellipse]), [['line', undefined], ['circle', true]]);
});
