// The control bar and the sources it opens: what the video does, what the
// stage shows and which addresses the browser asks for.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures, EMBED_ENDPOINT, DEMO_CLIP } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import {
  videoReady, playing, pauseAt, seekBy, videoState, clickOn, keyPress, pressKey, drawStroke, surfaceDigest,
} from '../lib/gestures.mjs';

const suite = playerSuite();
const CLIP = path.join(fixtures, 'clip.webm');
const OTHER_CLIP = path.join(fixtures, 'live.webm');
const SOURCE_FAILED = 'This source could not be loaded or played.';

async function loadAddress(page, text) {
  await page.fill('#url', text);
  await page.click('#load');
}

function stageContent(page) {
  return page.$$eval('#stage > *', (children) => children.map((child) => child.tagName.toLowerCase()));
}

// A control on the bar and its keyboard shortcuts are one behaviour each.
const PLAY_PAUSE = [clickOn('#play', 'Play/Pause'), keyPress(' '), keyPress('k')];

test('Play/Pause, Space and k stop the playing clip and start it again', async (t) => {
  for (const trigger of PLAY_PAUSE) {
    await t.test(`by ${trigger.name}`, async (t) => {
      const { page } = await suite.open(t);
      await playing(page);
      await trigger.act(page);
      assert.equal((await videoState(page)).paused, true);
      await trigger.act(page);
      await playing(page);
    });
  }
});

const JUMPS = [
  { from: 15, triggers: [clickOn('#fwd', '+10s'), keyPress('l')], to: 25 },
  { from: 15, triggers: [clickOn('#back', '-10s'), keyPress('j')], to: 5 },
  { from: 4, triggers: [clickOn('#back', '-10s'), keyPress('j')], to: 0 },
  { from: 35, triggers: [clickOn('#fwd', '+10s'), keyPress('l')], to: 40 },
  { from: 15, triggers: [keyPress('ArrowLeft', '←')], to: 10 },
  { from: 15, triggers: [keyPress('ArrowRight', '→')], to: 20 },
];

test('the 10-second jumps, by button or j and l, and the 5-second arrow keys move within the clip', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  for (const { from, triggers, to } of JUMPS) {
    for (const trigger of triggers) {
      await pauseAt(page, from);
      assert.equal(await seekBy(page, trigger.act), to, `${trigger.name} from ${from}`);
    }
  }
});

test('the volume slider sets the volume and turns the sound on; m turns it off and on', async (t) => {
  const { page } = await suite.open(t);
  assert.equal(await page.inputValue('#vol'), '0.8');
  assert.deepEqual(await videoState(page).then(({ volume, muted }) => [volume, muted]), [1, true]);
  await page.fill('#vol', '0.3');
  assert.deepEqual(await videoState(page).then(({ volume, muted }) => [volume, muted]), [0.3, false]);
  for (const muted of [true, false]) {
    await pressKey(page, 'm');
    assert.deepEqual(await videoState(page).then(({ volume, muted }) => [volume, muted]), [0.3, muted]);
  }
  await pressKey(page, '?');
  const rows = await page.$$eval('#shortcuts tr', (all) => all.map((row) => [...row.cells].map((cell) => cell.textContent)));
  assert.ok(rows.some(([key, does]) => key === 'M' && does === 'Sound off / on'), JSON.stringify(rows));
});

test('the speed drop-down offers five rates and sets the one chosen', async (t) => {
  const { page } = await suite.open(t);
  const options = await page.$$eval('#speed option', (all) => all.map((o) => [o.textContent, o.value]));
  assert.deepEqual(options, ['.25', '.5', '1', '1.5', '2'].map((rate) => [rate, rate]));
  assert.equal(await page.inputValue('#speed'), '1');
  for (const [choice, rate] of [['1.5', 1.5], ['.25', 0.25], ['2', 2]]) {
    await page.selectOption('#speed', choice);
    assert.equal((await videoState(page)).rate, rate);
  }
});

test('a clip address replaces the demo clip and plays it, muted, at the normal rate', async (t) => {
  const { page, seen } = await suite.open(t);
  await page.selectOption('#speed', '2');
  await loadAddress(page, 'https://media.example/clip.mp4');
  await playing(page);
  const state = await videoState(page);
  assert.equal(state.src, 'https://media.example/clip.mp4');
  assert.equal(state.muted, true);
  assert.equal(state.rate, 1);
  assert.equal(await page.inputValue('#speed'), '1');
  assert.ok(seen.media.includes('https://media.example/clip.mp4'));
  assert.deepEqual(await stageContent(page), ['video', 'div', 'canvas']);
});

test('an empty or blank address field, or Enter in it, changes nothing', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  const before = await videoState(page);
  for (const text of ['', '   ']) {
    await loadAddress(page, text);
  }
  await page.fill('#url', 'https://media.example/clip.webm');
  await page.press('#url', 'Enter');
  assert.equal((await videoState(page)).src, before.src);
  assert.deepEqual(await stageContent(page), ['video', 'div', 'canvas']);
});

// Where the video-service ID is found, and where none is.
const ADDRESSES = [
  { name: 'watch link', text: 'https://www.youtube.com/watch?v=dQw4w9WgXcQ', id: 'dQw4w9WgXcQ' },
  { name: 'short link', text: 'https://youtu.be/dQw4w9WgXcQ?t=42', id: 'dQw4w9WgXcQ' },
  { name: 'embed link', text: 'https://www.youtube.com/embed/dQw4w9WgXcQ', id: 'dQw4w9WgXcQ' },
  { name: 'link in blanks', text: '  https://youtu.be/dQw4w9WgXcQ  ', id: 'dQw4w9WgXcQ' },
  { name: 'longer ID', text: 'https://www.youtube.com/watch?v=a-b_c-d_e-fXYZ', id: 'a-b_c-d_e-f' },
  { name: 'leftmost marker wins', text: 'https://www.youtube.com/watch?v=AAAAAAAAAAA&x=embed/BBBBBBBBBBB', id: 'AAAAAAAAAAA' },
  { name: 'later marker', text: 'https://media.example/clip.mp4?v=short&alt=youtu.be/ABCDEFGHIJK', id: 'ABCDEFGHIJK' },
  { name: 'clip with an 11-digit v=', text: 'https://media.example/clip.mp4?v=12345678901', id: '12345678901' },
  { name: 'too short', text: 'https://media.example/clip.mp4?v=dQw4w9WgXc', id: null },
  { name: 'capitals', text: 'https://media.example/clip.mp4?V=dQw4w9WgXcQ&s=YOUTU.BE/dQw4w9WgXcQ', id: null },
];

for (const { name, text, id } of ADDRESSES) {
  test(`address field, ${name}: ${id ? `embedded player ${id}` : 'plain clip'}`, async (t) => {
    const { page, seen } = await suite.open(t);
    await videoReady(page);
    if (id) {
      const src = `${EMBED_ENDPOINT}${id}?autoplay=1&mute=1`;
      const request = page.waitForRequest(src);
      await loadAddress(page, text);
      await request;
      assert.deepEqual(await stageContent(page), ['iframe']);
      const frame = await page.$eval('#stage iframe', (f) => ({
        src: f.src, width: f.getAttribute('width'), height: f.getAttribute('height'), fullscreen: f.allowFullscreen,
      }));
      assert.deepEqual(frame, { src, width: '100%', height: '560', fullscreen: true });
      assert.deepEqual(seen.embeds, [src]);
    } else {
      await loadAddress(page, text);
      await playing(page);
      assert.equal((await videoState(page)).src, text);
      assert.ok(seen.media.includes(text));
      assert.deepEqual(seen.embeds, []);
    }
  });
}

test('a second video-service link replaces the embedded player; Play/Pause leaves it be', async (t) => {
  const { page } = await suite.open(t);
  await loadAddress(page, 'https://youtu.be/AAAAAAAAAAA');
  await loadAddress(page, 'https://youtu.be/BBBBBBBBBBB');
  await page.click('#play');
  const frames = await page.$$eval('#stage iframe', (all) => all.map((f) => f.src));
  assert.deepEqual(frames, [`${EMBED_ENDPOINT}BBBBBBBBBBB?autoplay=1&mute=1`]);
  assert.deepEqual(await stageContent(page), ['iframe']);
});

// After an embed, either way back to the video.
const BACK_FROM_EMBED = [
  { name: 'a clip address', load: (page) => loadAddress(page, 'https://media.example/clip.webm'), src: /^https:\/\/media\.example\/clip\.webm$/ },
  { name: 'a local file', load: (page) => page.setInputFiles('#file', CLIP), src: /^blob:/ },
];

for (const { name, load, src } of BACK_FROM_EMBED) {
  test(`${name} after an embed puts back the video, the badge and the drawing surface, and plays`, async (t) => {
    const { page } = await suite.open(t);
    await drawStroke(page, [[0.1, 0.1], [0.4, 0.3]]);
    await page.evaluate(() => { window.stageBefore = [...document.querySelector('#stage').children]; });
    await loadAddress(page, 'https://youtu.be/dQw4w9WgXcQ');
    assert.deepEqual(await stageContent(page), ['iframe']);
    await load(page);
    await playing(page);
    assert.match((await videoState(page)).src, src);
    assert.deepEqual(await stageContent(page), ['video', 'div', 'canvas']);
    // The very elements, so whatever holds them goes on working.
    const same = await page.evaluate(() => [...document.querySelector('#stage').children]
      .every((child, i) => child === window.stageBefore[i]));
    assert.equal(same, true);
    const before = await surfaceDigest(page);
    await drawStroke(page, [[0.5, 0.5], [0.9, 0.8]]);
    assert.notEqual(await surfaceDigest(page), before);
  });
}

test('a local file plays at once; choosing another releases the first one\'s address', async (t) => {
  const { page } = await suite.open(t);
  await page.setInputFiles('#file', CLIP);
  await playing(page);
  const first = (await videoState(page)).src;
  assert.match(first, /^blob:/);
  await page.setInputFiles('#file', OTHER_CLIP);
  await playing(page);
  const second = (await videoState(page)).src;
  assert.match(second, /^blob:/);
  assert.notEqual(second, first);
  const readable = (address) => page.evaluate((a) => fetch(a).then(() => true, () => false), address);
  assert.equal(await readable(first), false);
  assert.equal(await readable(second), true);
  await page.setInputFiles('#file', []);
  assert.equal((await videoState(page)).src, second);
});

test('after a clip address, choosing the same local file again plays it again', async (t) => {
  const { page } = await suite.open(t);
  await page.setInputFiles('#file', CLIP);
  await playing(page);
  await loadAddress(page, 'https://media.example/clip.webm');
  await playing(page);
  assert.equal(await page.$eval('#file', (picker) => picker.files.length), 0);
  await page.setInputFiles('#file', CLIP);
  await playing(page);
  assert.match((await videoState(page)).src, /^blob:/);
});

const FAILING = [
  { name: 'a clip the host does not have', text: 'https://media.example/missing.webm' },
  { name: 'a relative address, answered by the launcher with the page', text: 'clip.webm' },
];

for (const { name, text } of FAILING) {
  test(`${name} says so in the note`, async (t) => {
    const { page, origin } = await suite.open(t);
    const address = new URL(text, `${origin}/`).href;
    const request = page.waitForRequest(address);
    await loadAddress(page, text);
    await request;
    await page.waitForFunction((message) => document.querySelector('#note').textContent === message, SOURCE_FAILED);
    assert.equal((await videoState(page)).src, address);
  });
}

test('Fullscreen and f show the stage alone', async (t) => {
  for (const trigger of [clickOn('#fs', 'Fullscreen'), keyPress('f')]) {
    await t.test(`by ${trigger.name}`, async (t) => {
      const { page } = await suite.open(t);
      await trigger.act(page);
      await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    });
  }
});

test('a refused full-screen request says so in the note', async (t) => {
  const { page, seen } = await suite.open(t, '', { pageHeaders: { 'permissions-policy': 'fullscreen=()' } });
  await page.click('#fs');
  await page.waitForFunction(() => document.querySelector('#note').textContent === 'The browser refused full screen.');
  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  assert.ok(seen.media.includes(DEMO_CLIP));
});
