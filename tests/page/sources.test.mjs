// Sources the user chooses, as against the demo: the sound they keep, their
// end, the leave a site gives to read its picture, and what the page says
// of them while they load, wait, fail and play.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import {
  videoReady, playing, pauseAt, pressKey, videoState, noteText, download, picturePixels, framePixels,
} from '../lib/gestures.mjs';
import { drawBand, inspectClip, assertBandClip } from '../lib/clips.mjs';
import { eventRows, openDrawer } from '../lib/analysis.mjs';
import { startMediaServer } from '../lib/media-server.mjs';

const suite = playerSuite();
// A site of its own, on this machine, that answers with the leave to read
// its clip or without it, as a browser really checks it.
let media;
before(async () => { media = await startMediaServer(); });
after(() => media?.stop());
const CLIP = path.join(fixtures, 'clip.webm');
const SOURCE_FAILED = 'This source could not be loaded or played.';

async function loadAddress(page, text) {
  await page.fill('#url', text);
  await page.click('#load');
}

function waitForText(page, selector, text) {
  return page.waitForFunction(([s, t]) => document.querySelector(s).textContent === t, [selector, text]);
}

// The two kinds of source a user chooses, each named in the note by its name.
const CHOSEN = [
  { name: 'a clip address', load: (page) => loadAddress(page, 'https://media.example/clip.webm') },
  { name: 'a local file', load: (page) => page.setInputFiles('#file', CLIP) },
];

for (const { name, load } of CHOSEN) {
  test(`${name} keeps the sound the user turned on, and plays once to its end, where a tag lands`, async (t) => {
    const { page } = await suite.open(t);
    await videoReady(page);
    assert.deepEqual(await page.evaluate(() => [document.querySelector('#v').muted, document.querySelector('#v').loop]), [true, true]);
    await pressKey(page, 'm');
    await load(page);
    await playing(page);
    assert.equal((await videoState(page)).muted, false);
    await pauseAt(page, 35);
    const ended = page.evaluate(() => new Promise((resolve) => document.querySelector('#v').addEventListener('ended', resolve, { once: true })));
    await page.click('#play');
    await pressKey(page, 'l');
    await ended;
    const state = await videoState(page);
    assert.ok(state.paused && state.time > 39.9, `${state.paused ? 'paused' : 'playing'} at ${state.time}`);
    assert.equal(await noteText(page), 'clip.webm played to its end.');
    await openDrawer(page);
    await pressKey(page, '1');
    assert.deepEqual(await eventRows(page), [{ time: '00:35.0', code: 'Goal', note: '' }]);
  });
}

// Snapshots of a clip by address, at 5 s: the frame where its site allows
// the page to read it, the drawing alone where it does not; either way the
// clip plays.
const LEAVE = [
  { name: 'a site that allows it', path: '/open/clip.webm', frame: true },
  { name: 'a site that does not', path: '/clip.webm', frame: false },
];

for (const { name, path: clipPath, frame } of LEAVE) {
  test(`a clip from ${name} is asked for leave to read its picture, and its snapshot ${frame ? 'has the frame' : 'says it was refused'}`, async (t) => {
    const { page } = await suite.open(t, null, { through: [media.origin] });
    await loadAddress(page, media.origin + clipPath);
    await playing(page);
    await pauseAt(page, 5);
    // Asked first; only a refusal brings a second load, which does not ask.
    assert.equal(await page.evaluate(() => document.querySelector('#v').crossOrigin), frame ? 'anonymous' : null);
    const { name: file, bytes } = await download(page, (p) => pressKey(p, 's'));
    assert.equal(file, 'replay-00-05.png');
    const shot = await picturePixels(page, bytes, [[0.1, 0.1]]);
    if (frame) {
      assert.equal(await noteText(page), 'Snapshot saved as replay-00-05.png.');
      assert.deepEqual(shot.pixels, await framePixels(page, [[0.1, 0.1]]));
    } else {
      assert.match(await noteText(page), /with the drawing alone: .*clip from another site that has not allowed it\.$/);
      assert.deepEqual(shot.pixels, [[0, 0, 0, 0]]);
    }
  });
}

test('a clip from a site that allows it can be recorded with the drawing', async (t) => {
  const { page } = await suite.open(t, null, { through: [media.origin] });
  await loadAddress(page, media.origin + '/open/clip.webm');
  await playing(page);
  await pauseAt(page, 38);
  await drawBand(page);
  const clip = await download(page, (p) => pressKey(p, 'e'));
  assert.equal(clip.name, 'replay-clip-0038-0040.webm');
  assertBandClip(await inspectClip(page, clip.bytes, 'video/webm'), 2);
});

test('the demo, played without asking, is not said to have refused', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await pauseAt(page, 5);
  await download(page, (p) => pressKey(p, 's'));
  const text = await noteText(page);
  assert.match(text, /with the drawing alone: .*the demo.*without asking/);
  assert.doesNotMatch(text, /not allowed/);
});

// What stood in the note before a new source, and the source that follows.
const BEFORE = [
  { name: 'a failed clip', act: async (page) => {
    await loadAddress(page, 'https://media.example/missing.webm');
    await waitForText(page, '#note', SOURCE_FAILED);
  } },
  { name: 'a panel button\'s note', act: (page) => page.click('#panel .item[data-action="freeze"]') },
];

for (const before of BEFORE) {
  for (const { name, load } of CHOSEN) {
    test(`after ${before.name}, ${name} that loads and plays is what the note tells`, async (t) => {
      const { page } = await suite.open(t);
      await videoReady(page);
      await before.act(page);
      await load(page);
      await waitForText(page, '#note', 'Playing clip.webm.');
      await waitForText(page, '#stage .playing', '▶ PLAYING video');
    });
  }
}

test('a local file empties the address field; a clip address after it plays from the field', async (t) => {
  const { page } = await suite.open(t);
  await loadAddress(page, 'https://media.example/clip.webm');
  await playing(page);
  await page.setInputFiles('#file', CLIP);
  await waitForText(page, '#note', 'Playing clip.webm.');
  assert.equal(await page.inputValue('#url'), '');
  assert.match((await videoState(page)).src, /^blob:/);
});

test('a clip address that never answers waits, says so, and says so again after a while', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  // The page's timers from now on run as the test says.
  await page.clock.install();
  await loadAddress(page, 'https://media.example/silent.webm');
  assert.equal(await noteText(page), 'Loading silent.webm…');
  await waitForText(page, '#stage .playing', '◌ WAITING FOR video');
  await page.clock.runFor(10000);
  assert.equal(await noteText(page), 'No answer from silent.webm after 10 s; still waiting for it.');
  await waitForText(page, '#playclock', '00:00 / 00:00 · WAITING');
  assert.equal(await page.textContent('#stage .playing'), '◌ WAITING FOR video');
});
