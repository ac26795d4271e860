// What the page says about the player: the stage's badge, the source's name,
// the speed drop-down and the play clock follow what the video does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import { videoReady, pauseAt, clickOn, keyPress } from '../lib/gestures.mjs';

const suite = playerSuite();
const EMBED_CLOCK = '--:-- / --:-- · the embedded player\'s time cannot be read from this page';

function textOf(page, selector) {
  return page.evaluate((s) => document.querySelector(s)?.textContent ?? null, selector);
}

function waitForText(page, selector, text) {
  return page.waitForFunction(([s, t]) => document.querySelector(s)?.textContent === t, [selector, text]);
}

function waitForClock(page, pattern) {
  return page.waitForFunction((source) => new RegExp(source).test(document.querySelector('#playclock').textContent),
    pattern.source);
}

async function loadAddress(page, text) {
  await page.fill('#url', text);
  await page.click('#load');
}

for (const { name, act } of [clickOn('#play', 'Play/Pause'), keyPress('k')]) {
  test(`the badge says PAUSED after ${name} pauses, and PLAYING again after it plays`, async (t) => {
    const { page } = await suite.open(t);
    await waitForClock(page, /^00:0\d \/ 00:40 · PLAYING$/);
    assert.equal(await textOf(page, '#stage .playing'), '▶ PLAYING demo video');
    await act(page);
    await waitForText(page, '#stage .playing', '❚❚ PAUSED demo video');
    await act(page);
    await waitForText(page, '#stage .playing', '▶ PLAYING demo video');
  });
}

test('a clip\'s badge no longer calls it the demo video', async (t) => {
  const { page } = await suite.open(t);
  await loadAddress(page, 'https://media.example/clip.webm');
  await waitForText(page, '#stage .playing', '▶ PLAYING video');
  await pauseAt(page, 2);
  await waitForText(page, '#stage .playing', '❚❚ PAUSED video');
});

test('a clip that fails to load leaves the badge saying PAUSED, as the clock does', async (t) => {
  const { page } = await suite.open(t);
  await loadAddress(page, 'https://media.example/missing.webm');
  await waitForClock(page, /^00:00 \/ 00:00 · PAUSED$/);
  await waitForText(page, '#stage .playing', '❚❚ PAUSED video');
});

// How the now-playing line names each kind of source.
const SOURCES = [
  { name: 'a clip address', load: (page) => loadAddress(page, 'https://media.example/clip.webm?x=1#t=2'), shown: 'clip.webm' },
  { name: 'a local file', load: (page) => page.setInputFiles('#file', path.join(fixtures, 'live.webm')), shown: 'live.webm' },
  { name: 'a video-service link', load: (page) => loadAddress(page, 'https://youtu.be/dQw4w9WgXcQ'), shown: 'dQw4w9WgXcQ' },
];

for (const { name, load, shown } of SOURCES) {
  test(`"Now playing source:" names ${name} as ${shown}`, async (t) => {
    const { page } = await suite.open(t);
    assert.equal(await textOf(page, '#srcname'), 'MDN Flower CC0');
    await load(page);
    await waitForText(page, '#srcname', shown);
  });
}

const SLOW_DOWNS = [
  { name: 'the slow replay', button: 'Replay -10s slow' },
  { name: 'Speed 0.25x', button: 'Speed 0.25x' },
];

for (const { name, button } of SLOW_DOWNS) {
  test(`after ${name} the speed drop-down reads .25, and choosing 1 takes effect`, async (t) => {
    const { page } = await suite.open(t);
    await videoReady(page);
    await page.locator('#panel .item', { hasText: button }).click();
    // The drop-down follows the video's ratechange, an event that comes after the click.
    await page.waitForFunction(() => document.querySelector('#speed').value === '.25');
    assert.equal(await page.evaluate(() => document.querySelector('#v').playbackRate), 0.25);
    await page.selectOption('#speed', '1');
    assert.equal(await page.evaluate(() => document.querySelector('#v').playbackRate), 1);
  });
}

test('a new source puts the speed drop-down back to 1 with the rate', async (t) => {
  const { page } = await suite.open(t);
  await page.selectOption('#speed', '2');
  await loadAddress(page, 'https://media.example/clip.webm');
  await page.waitForFunction(() => document.querySelector('#v').playbackRate === 1);
  // The drop-down follows the video's ratechange, an event that comes after the rate.
  await page.waitForFunction(() => document.querySelector('#speed').value === '1');
});

test('after an embed the clock says it cannot follow the embedded player, and reads the video again after a clip', async (t) => {
  const { page } = await suite.open(t);
  await waitForClock(page, /^00:0\d \/ 00:40 · PLAYING$/);
  await loadAddress(page, 'https://youtu.be/dQw4w9WgXcQ');
  await waitForText(page, '#playclock', EMBED_CLOCK);
  await page.click('#play');
  assert.equal(await textOf(page, '#playclock'), EMBED_CLOCK);
  await loadAddress(page, 'https://media.example/clip.webm');
  await waitForClock(page, /^00:0\d \/ 00:40 · PLAYING$/);
});
