// The player in Firefox: it loads cleanly, plays, jumps, draws, answers its
// keys, steps whole frames of the clip and replays slowly.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from '../lib/launcher.mjs';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';

// tests/fixtures/clip.webm runs at 25 frames a second.
const CLIP_FRAME = 1 / 25;

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchFirefox();
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

async function open(t) {
  const player = await openPlayerInFirefox(browser, server);
  t.after(() => player.close());
  return player;
}

function state(page) {
  return page.evaluate(() => {
    const video = document.querySelector('#v');
    return { time: video.currentTime, paused: video.paused, rate: video.playbackRate,
      note: document.querySelector('#note').textContent };
  });
}

// Resolves once the video plays on from at least seconds of the clip.
function playingPast(page, seconds = 0) {
  return page.evaluate((from) => new Promise((resolve) => {
    const video = document.querySelector('#v');
    const check = () => {
      if (video.paused || video.readyState < 3 || video.seeking || video.currentTime < from) return;
      video.removeEventListener('timeupdate', check);
      resolve();
    };
    video.addEventListener('timeupdate', check);
    check();
  }), seconds);
}

// Does act() and gives the time at which the seek it causes lands.
async function seekBy(page, act) {
  const landed = page.evaluate(() => new Promise((resolve) => {
    const video = document.querySelector('#v');
    video.addEventListener('seeked', () => resolve(video.currentTime), { once: true });
  }));
  await act();
  return landed;
}

function pauseAt(page, seconds) {
  return seekBy(page, () => page.evaluate((time) => {
    const video = document.querySelector('#v');
    video.pause();
    video.currentTime = time;
  }, seconds));
}

function drawnPixels(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('#stage canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let count = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 0) count += 1;
    return count;
  });
}

test('the page loads with no console error and plays the demo clip from 3 s', async (t) => {
  const { page, seen, problems } = await open(t);
  await playingPast(page, 3);
  assert.equal(await page.$eval('#playclock', (clock) => clock.textContent), '00:00 / 00:00 · PLAYING');
  assert.ok(seen.media.some((address) => address.startsWith('https://interactive-examples.mdn.mozilla.net/')));
  assert.deepEqual(seen.unexpected, []);
  assert.deepEqual(problems, []);
});

test('Play/Pause and the ±10 s buttons', async (t) => {
  const { page } = await open(t);
  await playingPast(page, 3);
  await page.click('#play');
  assert.equal((await state(page)).paused, true);
  await page.click('#play');
  await playingPast(page);
  await pauseAt(page, 15);
  assert.equal(await seekBy(page, () => page.click('#fwd')), 25);
  assert.equal(await seekBy(page, () => page.click('#back')), 15);
});

test('a stroke drawn with the mouse shows on the surface, and Clear drawing takes it away', async (t) => {
  const { page } = await open(t);
  const box = await (await page.$('#stage canvas')).boundingBox();
  await page.mouse.move(box.x + box.width * 0.2, box.y + box.height * 0.3);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.6, box.y + box.height * 0.6, { steps: 8 });
  await page.mouse.up();
  assert.ok(await drawnPixels(page) > 100);
  await page.click('#panel .item:nth-of-type(3)');
  assert.equal(await drawnPixels(page), 0);
});

const KEYS = [
  { key: 'j', to: 5 },
  { key: 'l', to: 25 },
  { key: 'ArrowLeft', to: 10 },
  { key: 'ArrowRight', to: 20 },
];

test('the keys: k pauses and plays, j, l and the arrows jump, ? shows the list', async (t) => {
  const { page } = await open(t);
  await playingPast(page, 3);
  await page.keyboard.press('k');
  assert.equal((await state(page)).paused, true);
  await page.keyboard.press('k');
  await playingPast(page);
  for (const { key, to } of KEYS) {
    await pauseAt(page, 15);
    assert.equal(await seekBy(page, () => page.keyboard.press(key)), to, key);
  }
  await page.keyboard.press('?');
  assert.equal(await page.$eval('#shortcuts', (list) => !list.hidden && list.contains(document.activeElement)), true);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#shortcuts', (list) => list.hidden), true);
});

test('after play, seek and play again, . and , step whole frames of the clip', async (t) => {
  const { page } = await open(t);
  await playingPast(page, 3.5);
  // Between two frames, where a seek's target is no frame's time.
  await seekBy(page, () => page.evaluate(() => { document.querySelector('#v').currentTime = 20.013; }));
  await playingPast(page, 20.5);
  const first = await seekBy(page, () => page.keyboard.press('.'));
  assert.equal((await state(page)).paused, true);
  let at = first;
  for (const [key, frames] of [...Array(10).fill(['.', 1]), [',', -1], [',', -1]]) {
    const next = await seekBy(page, () => page.keyboard.press(key));
    assert.ok(Math.abs(next - at - frames * CLIP_FRAME) < 1e-3, `${key} went from ${at} to ${next}`);
    assert.ok(Math.abs((next / CLIP_FRAME) % 1 - 0.5) < 0.01, `${next} is not in the middle of a frame`);
    at = next;
  }
});

test('the slow replay starts 10 s back at a quarter speed and says so', async (t) => {
  const { page } = await open(t);
  await playingPast(page, 3);
  await pauseAt(page, 30);
  const at = await seekBy(page, () => page.click('#panel .item:nth-of-type(1)'));
  assert.ok(at >= 20 && at < 20.5, `landed at ${at}`);
  await playingPast(page, at);
  const { rate, note } = await state(page);
  assert.deepEqual({ rate, note }, { rate: 0.25, note: 'Replay -10s slow — active' });
  assert.equal(await page.$eval('#speed', (speed) => speed.value), '.25');
});
