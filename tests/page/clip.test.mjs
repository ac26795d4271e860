// Annotated clips: the range played and recorded with the drawings burned
// in, a file that plays and seeks, Cancel, and refusal where frames are closed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import { videoReady, pauseAt, pressKey, download, noteText, openLocalFile } from '../lib/gestures.mjs';
import { drawBand, inspectClip, assertBandClip } from '../lib/clips.mjs';
import { importWork, project } from '../lib/analysis.mjs';
import { workReady } from '../lib/work-store.mjs';
import { SOURCES, readReel, expectedFrames, runs } from '../lib/reels.mjs';

const suite = playerSuite();
const CLIP = path.join(fixtures, 'clip.webm');

async function openFile(t) {
  const player = await suite.open(t);
  await openLocalFile(player.page, CLIP);
  // The file's saved work, read late on a busy machine, would clear a loop set before it.
  await workReady(player.page);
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

// The clip of an event of a fixture with its frames numbered, read back by ffmpeg.
async function eventClip(t, source, speed = '1') {
  const { page } = await suite.open(t);
  await openLocalFile(page, source.file);
  await workReady(page);
  if (source.sound && await page.evaluate(() => document.querySelector('#v').muted)) await pressKey(page, 'm');
  const [start, end] = source.ranges[0];
  await importWork(page, 'clip.json', project([], [{ start, end, code: 'Shot', note: '' }]), 'replace');
  await page.locator('#panel h2').click();
  await pauseAt(page, (start + end) / 2);
  await page.selectOption('#speed', speed);
  await page.hover('#stage');
  await page.selectOption('#drawtools select[aria-label="Clip of"]', { label: 'the event' });
  const began = Date.now();
  const file = await download(page, (p) => pressKey(p, 'e'));
  return { page, file, seconds: (Date.now() - began) / 1000, range: [start, end] };
}

for (const source of SOURCES) {
  test(`a clip of an event of the ${source.rate} fps clip has every frame of its range once, its first and last the range's${source.sound ? ', its sound in step' : ''}`, async (t) => {
    const { page, file, seconds, range } = await eventClip(t, source);
    t.diagnostic(`${(range[1] - range[0]).toFixed(2)} s clip made in ${seconds.toFixed(2)} s`);
    const stamp = (time) => [time / 60, time % 60].map((part) => String(Math.floor(part)).padStart(2, '0')).join('');
    assert.equal(file.name, `replay-frames${source.rate}-${stamp(range[0])}-${stamp(range[1])}.webm`);
    assert.equal(await noteText(page), `Clip saved as ${file.name}.`);
    const clip = readReel(file.bytes, 'webm');
    const expected = expectedFrames(source.rate, range);
    assert.deepEqual(runs(clip.frames), runs(expected.map((counter) => ({ counter }))));
    assert.equal(clip.frames[0].counter, Math.floor(range[0] * source.rate));
    assert.equal(clip.frames.at(-1).counter, Math.ceil(range[1] * source.rate) - 1);
    const stream = clip.probe.streams.find((s) => s.codec_type === 'video');
    assert.equal(Number(stream.nb_read_frames), expected.length);
    assert.ok(Math.abs(clip.video - (range[1] - range[0])) <= 1 / source.rate + 0.001, `video ${clip.video} s`);
    if (source.sound) assert.ok(Math.abs(clip.audio - clip.video) <= 0.05, `audio ${clip.audio} s, video ${clip.video} s`);
  });
}

test('a clip at half speed holds every frame of its range twice as long, once each, and leaves its sound out as the note says', async (t) => {
  const source = SOURCES[0];
  const { page, file, range } = await eventClip(t, source, '.5');
  assert.equal(file.name, 'replay-frames25-0001-0002.webm');
  assert.equal(await noteText(page), 'Clip saved as replay-frames25-0001-0002.webm, at 0.5× without its sound.');
  const clip = readReel(file.bytes, 'webm');
  assert.deepEqual(runs(clip.frames), runs(expectedFrames(source.rate, range).map((counter) => ({ counter }))));
  assert.ok(Math.abs(clip.video - 2 * (range[1] - range[0])) <= 2 / source.rate + 0.001, `video ${clip.video} s`);
  assert.equal(clip.audio, null);
});

test('without WebCodecs the clip is recorded as it plays, and the note says so', async (t) => {
  const { page } = await suite.open(t, null, { beforeLoad: () => {
    delete window.VideoEncoder;
    delete window.VideoDecoder;
  } });
  await openLocalFile(page, CLIP);
  await pauseAt(page, 38);
  await drawBand(page);
  const file = await download(page, (p) => pressKey(p, 'e'));
  assert.equal(file.name, 'replay-clip-0038-0040.webm');
  assert.equal(await noteText(page),
    'Clip saved as replay-clip-0038-0040.webm, recorded in real time: this browser has no WebCodecs to read and write frame by frame.');
  assertBandClip(await inspectClip(page, file.bytes, 'video/webm'), 2);
});

test('a clip made while the page stalls still lasts its range and seeks', async (t) => {
  const { page } = await openFile(t);
  await pauseAt(page, 20);
  // Halfway through the export the page stops for a while, as on a busy
  // machine, and the frames made after it come late.
  await page.hover('#stage');
  await page.locator('#drawtools progress').waitFor({ state: 'attached' });
  await page.evaluate(() => {
    const bar = document.querySelector('#drawtools progress');
    const watch = new MutationObserver(() => {
      if (bar.value < 0.5) return;
      watch.disconnect();
      const until = performance.now() + 450;
      while (performance.now() < until);
    });
    watch.observe(bar, { attributes: true });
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
  await page.getByRole('button', { name: 'Export a clip with the drawings (E)' }).waitFor();
  const cancel = page.locator('#drawtools').getByRole('button', { name: 'Cancel' });
  // The export is quicker than real time: Cancel is pressed as soon as the
  // progress has moved, before the export can have ended.
  const shown = await page.evaluate(() => new Promise((resolve) => {
    const bar = document.querySelector('#drawtools progress');
    const button = [...document.querySelectorAll('#drawtools button')].find((one) => one.title === 'Export a clip with the drawings (E)');
    const watch = new MutationObserver(() => {
      if (!(bar.value > 0)) return;
      watch.disconnect();
      const box = bar.parentElement;
      const cancelButton = [...box.querySelectorAll('button')].find((one) => one.textContent === 'Cancel');
      const visible = !box.hidden && cancelButton.getClientRects().length > 0;
      cancelButton.click();
      resolve(visible);
    });
    watch.observe(bar, { attributes: true });
    button.click();
  }));
  assert.equal(shown, true, 'the progress and its Cancel show while the clip is made');
  await page.waitForFunction(() => document.querySelector('#note').textContent.includes('cancelled'));
  assert.equal(await noteText(page), 'The clip was not made: its export was cancelled.');
  assert.equal(await cancel.isVisible(), false);
  assert.equal(await page.evaluate(() => document.querySelector('#v').paused), true);
  // Long enough for a file that was on its way to have come.
  await page.waitForTimeout(1000);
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
