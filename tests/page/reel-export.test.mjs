// A playlist exported as one file: read back with ffprobe and ffmpeg, every
// source frame of each range appears once, in order, with the title cards between and the sound in step.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { download, openLocalFile, pressKey, noteText, videoReady, pauseAt, drawStroke } from '../lib/gestures.mjs';
import { importWork, openDrawer, project } from '../lib/analysis.mjs';
import { workReady } from '../lib/work-store.mjs';
import { SOURCES, formatsEncoded, readReel, assertReel, expectedFrames, runs } from '../lib/reels.mjs';
import { readFile } from 'node:fs/promises';

const suite = playerSuite();

async function openSource(t, { file, ranges, sound }) {
  const { page } = await suite.open(t);
  await openLocalFile(page, file);
  await workReady(page);
  if (sound && await page.evaluate(() => document.querySelector('#v').muted)) await pressKey(page, 'm');
  const events = ranges.map(([start, end]) => ({ start, end, code: 'Shot', note: '' }));
  await importWork(page, 'reel.json', project([], events), 'replace');
  await openDrawer(page);
  await page.click('#reels-toggle');
  await page.click('#reel-from-list');
  await page.fill('#reel-items li:nth-child(2) .reel-title', 'Second');
  await page.fill('#reel-items li:nth-child(2) .reel-card', '1');
  await page.press('#reel-items li:nth-child(2) .reel-card', 'Tab');
  return page;
}

for (const source of SOURCES) {
  test(`a reel of three ranges of the ${source.rate} fps clip has each range's frames once, in order, and its title card`, async (t) => {
    const page = await openSource(t, source);
    const formats = await formatsEncoded(page);
    t.diagnostic(`Chromium encodes: ${formats.join(', ') || 'neither'}`);
    assert.ok(formats.length > 0, 'the browser encodes MP4 or WebM');
    for (const format of formats) {
      await page.selectOption('#reel-format', format);
      const { name, bytes } = await download(page, () => page.click('#reel-export'));
      assert.equal(name, `reel-frames${source.rate}-Playlist.${format}`);
      assert.match(await noteText(page), new RegExp(`^Reel saved as ${name.replace('.', '\\.')}`));
      assertReel(readReel(bytes, format), source, format);
    }
  });
}

test('Cancel stops a reel\'s export with no download, and a source whose picture is closed gives its note and no file', async (t) => {
  const page = await openSource(t, SOURCES[0]);
  let downloads = 0;
  page.on('download', () => { downloads += 1; });
  // Pressed before the first frame is read, so that even a quick machine has not finished.
  await page.evaluate(() => {
    document.querySelector('#reel-export').click();
    document.querySelector('#reel-cancel').click();
  });
  await page.waitForFunction(() => document.querySelector('#note').textContent.includes('cancelled'));
  assert.equal(await noteText(page), 'The reel was not made: its export was cancelled.');
  assert.equal(await page.isVisible('#reel-progress'), false);

  // The demo comes from another site without leave to read its picture.
  const { page: demo } = await suite.open(t);
  await videoReady(demo);
  await workReady(demo);
  demo.on('download', () => { downloads += 1; });
  await importWork(demo, 'reel.json', project([], [{ start: 1, end: 2, code: 'Shot', note: '' }]), 'replace');
  await demo.click('#reels-toggle');
  await demo.click('#reel-from-list');
  await demo.click('#reel-export');
  assert.match(await noteText(demo), /^No reel was made: the browser does not let the page read the picture of the demo/);
  assert.equal(downloads, 0);
});

test('Export each writes every item as its own clip, named by its range, each with exactly its range\'s frames', async (t) => {
  const source = SOURCES[0];
  const page = await openSource(t, source);
  const files = [];
  const all = new Promise((resolve) => page.on('download', async (file) => {
    files.push({ name: file.suggestedFilename(), bytes: await readFile(await file.path()) });
    if (files.length === source.ranges.length) resolve();
  }));
  await page.click('#reel-export-each');
  await all;
  assert.deepEqual(files.map((file) => file.name), ['replay-frames25-0001-0002.webm', 'replay-frames25-0003-0003.webm', 'replay-frames25-0006-0006.webm']);
  assert.match(await noteText(page), /^Saved 3 clips \(WebM \(VP[89] \+ Opus\)\): replay-frames25-0001-0002\.webm, /);
  files.forEach((file, i) => {
    const reel = readReel(file.bytes, 'webm');
    assert.deepEqual(runs(reel.frames), runs(expectedFrames(source.rate, source.ranges[i]).map((counter) => ({ counter }))), file.name);
    assert.ok(Math.abs(reel.audio - reel.video) <= 0.05, `${file.name}: audio ${reel.audio} s, video ${reel.video} s`);
  });
});

test('a drawing is burned into exactly the frames of its hold, and the title card\'s frames carry none', async (t) => {
  const source = SOURCES[1];
  const page = await openSource(t, source);
  // Held 2 s from 1.2 s: the first range's last frame, all the second, the third's up to 3.2 s.
  await pauseAt(page, 1.2);
  // The playlists' box over the page is closed, so the stroke reaches the stage; a thick line survives the encoding.
  await page.click('#reels-toggle');
  // The box's field had the focus: a busy browser may not yet have taken it back for the key.
  await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).blur());
  await pressKey(page, 'w');
  await drawStroke(page, [[0.1, 0.5], [0.9, 0.5]]);
  await page.waitForFunction(() => !document.querySelector('#stage canvas').classList.contains('blank'));
  await page.click('#reels-toggle');
  await page.hover('#stage');
  await page.selectOption('#drawtools select[aria-label="How long a drawing shows"]', { label: '2 s' });
  const { name, bytes } = await download(page, () => page.click('#reel-export'));
  const reel = readReel(bytes, name.split('.').pop());
  const drawn = reel.frames.filter((frame) => frame.drawn).map((frame) => frame.counter ?? 'card');
  const held = [72, ...expectedFrames(source.rate, source.ranges[1]), 186, 187, 188, 189, 190, 191];
  assert.deepEqual(drawn, held);
});

test('an item\'s caption is burned into exactly its frames, on a band the width of the picture, and the others\' carry none', async (t) => {
  const source = SOURCES[0];
  const page = await openSource(t, source);
  await page.fill('#reel-items li:nth-child(1) .reel-note', 'from the left');
  await page.press('#reel-items li:nth-child(1) .reel-note', 'Tab');
  await page.selectOption('#reel-format', 'webm');
  const { bytes } = await download(page, () => page.click('#reel-export'));
  const reel = readReel(bytes, 'webm');
  const first = expectedFrames(source.rate, source.ranges[0]);
  const shown = reel.frames.map((frame) => (frame.card ? 'card' : `${frame.counter}${frame.captioned ? ' captioned' : ''}`));
  const expected = [...first.map((n) => `${n} captioned`), ...Array(source.rate).fill('card'),
    ...expectedFrames(source.rate, source.ranges[1]).map(String), ...expectedFrames(source.rate, source.ranges[2]).map(String)];
  assert.deepEqual(shown, expected);
});
