// Annotated clips: the range played and recorded with the drawings burned
// in, a file that plays and seeks, Cancel, and refusal where frames are closed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import { videoReady, pauseAt, pressKey, download, noteText, openLocalFile } from '../lib/gestures.mjs';
import { drawBand, inspectClip, assertBandClip } from '../lib/clips.mjs';

const suite = playerSuite();
const CLIP = path.join(fixtures, 'clip.webm');

async function openFile(t) {
  const player = await suite.open(t);
  await openLocalFile(player.page, CLIP);
  return player;
}

test('a 2 s clip of a local file, with the drawing, plays, knows its length and seeks', async (t) => {
  const { page } = await openFile(t);
  await pauseAt(page, 38);
  await drawBand(page);
  await page.hover('#stage');
  assert.equal(await page.inputValue('#drawtools select[aria-label="Clip of"]'), 'next');
  const file = await download(page, (p) => pressKey(p, 'e'));
  assert.equal(file.name, 'replay-clip-0038-0040.webm');
  assert.equal(await noteText(page), 'Clip saved as replay-clip-0038-0040.webm.');
  const clip = await inspectClip(page, file.bytes, 'video/webm');
  assertBandClip(clip, 2);
});

test('a clip made while the page stalls still lasts its range and seeks', async (t) => {
  const { page } = await openFile(t);
  await pauseAt(page, 20);
  // Half a second before the end the page stops for a while, as on a busy
  // machine, and the frames drawn after it come late.
  await page.evaluate(() => {
    const video = document.querySelector('#v');
    const watch = (now, frame) => {
      if (frame.mediaTime < 29.5) {
        video.requestVideoFrameCallback(watch);
        return;
      }
      const until = performance.now() + 450;
      while (performance.now() < until);
    };
    video.requestVideoFrameCallback(watch);
  });
  const file = await download(page, (p) => pressKey(p, 'e'));
  assert.equal(file.name, 'replay-clip-0020-0030.webm');
  const clip = await inspectClip(page, file.bytes, 'video/webm');
  assert.ok(Math.abs(clip.duration - 10) <= 0.2, `duration ${clip.duration}`);
  assert.ok(clip.seekable && clip.seekable[0] === 0 && Math.abs(clip.seekable[1] - clip.duration) < 0.05,
    `seekable ${clip.seekable}`);
  assert.ok(Math.abs(clip.at - 1) < 0.05, `seeked to ${clip.at}`);
});

test('the loop gives the clip its range', async (t) => {
  const { page } = await openFile(t);
  await pauseAt(page, 10);
  await pressKey(page, '[');
  await drawBand(page);
  await pauseAt(page, 12);
  await pressKey(page, ']');
  await page.hover('#stage');
  await page.selectOption('#drawtools select[aria-label="Clip of"]', { label: 'the loop' });
  const file = await download(page, (p) => pressKey(p, 'e'));
  assert.equal(file.name, 'replay-clip-0010-0012.webm');
  const clip = await inspectClip(page, file.bytes, 'video/webm');
  assert.ok(Math.abs(clip.duration - 2) <= 0.2, `duration ${clip.duration}`);
  const [r, g, b] = clip.middle;
  assert.ok(r > 180 && g < 90 && b < 90, `red in the middle: ${clip.middle}`);
});

test('without an event there is no clip of the event, and the note says so', async (t) => {
  const { page } = await openFile(t);
  await page.hover('#stage');
  await page.selectOption('#drawtools select[aria-label="Clip of"]', { label: 'the event' });
  await pressKey(page, 'e');
  assert.equal(await noteText(page), 'No clip was made: there is no event here.');
});

test('Cancel stops the export and leaves no download', async (t) => {
  const { page } = await openFile(t);
  await pauseAt(page, 5);
  let downloads = 0;
  page.on('download', () => { downloads += 1; });
  await page.hover('#stage');
  await page.getByRole('button', { name: 'Export a clip with the drawings (E)' }).click();
  const cancel = page.locator('#drawtools').getByRole('button', { name: 'Cancel' });
  await cancel.waitFor();
  await page.waitForFunction(() => document.querySelector('#drawtools progress').value > 0);
  await cancel.click();
  await page.waitForFunction(() => document.querySelector('#note').textContent.includes('cancelled'));
  assert.equal(await noteText(page), 'The clip was not made: its export was cancelled.');
  assert.equal(await cancel.isVisible(), false);
  assert.equal(await page.evaluate(() => document.querySelector('#v').paused), true);
  assert.equal(downloads, 0);
});

// The demo clip comes from another site without leave to read it; an embed
// is another site's player.
const CLOSED = [
  { name: 'a clip from another site', then: async () => {}, why: /clip from another site/ },
  {
    name: 'a video-service embed',
    then: async (page) => {
      await page.fill('#url', 'https://youtu.be/dQw4w9WgXcQ');
      await page.click('#load');
      await page.locator('#stage iframe').waitFor();
      await page.locator('#panel h2').click();
    },
    why: /embedded player/,
  },
];

for (const { name, then, why } of CLOSED) {
  test(`no clip is made of ${name}, and the note says why`, async (t) => {
    const { page } = await suite.open(t);
    await videoReady(page);
    await then(page);
    let downloads = 0;
    page.on('download', () => { downloads += 1; });
    await pressKey(page, 'e');
    const text = await noteText(page);
    assert.match(text, /^No clip was made: /);
    assert.match(text, why);
    assert.equal(downloads, 0);
  });
}
