// An annotated clip exported in Firefox plays there, knows its length, seeks,
// and shows the drawing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { launchFirefox, openPlayerInFirefox, importInFirefox, downloadInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import { openLocalFile, pauseAt, pressKey, noteText } from '../lib/gestures.mjs';
import { drawBand, inspectClip, assertBandClip } from '../lib/clips.mjs';
import { openDrawer, project } from '../lib/analysis.mjs';
import { workReady } from '../lib/work-store.mjs';
import { SOURCES, readReel, expectedFrames, runs } from '../lib/reels.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });

test('a 2 s clip of a local file, with the drawing, plays, knows its length and seeks', async (t) => {
  const { page, problems } = await suite.open(t);
  await openLocalFile(page, path.join(fixtures, 'clip.webm'));
  await pauseAt(page, 38);
  await drawBand(page);
  const file = await downloadInFirefox(page, (p) => pressKey(p, 'e'));
  assert.equal(file.name, 'replay-clip-0038-0040.webm');
  assert.match(file.type, /^video\/webm/);
  assert.equal(await noteText(page), 'Clip saved as replay-clip-0038-0040.webm.');
  const clip = await inspectClip(page, file.bytes, 'video/webm');
  assertBandClip(clip, 2);
  assert.deepEqual(problems, []);
});

// Imports the events in replace mode, as the drawer's import would, and resolves once the note tells of it.
test('in Firefox a clip of an event has every frame of its range once, its first and last the range\'s, its sound in step', async (t) => {
  const source = SOURCES[0];
  const { page } = await suite.open(t);
  await openLocalFile(page, source.file);
  await workReady(page);
  if (await page.evaluate(() => document.querySelector('#v').muted)) await pressKey(page, 'm');
  const [start, end] = source.ranges[0];
  await openDrawer(page);
  await importInFirefox(page, 'clip.json', project([], [{ start, end, code: 'Shot', note: '' }]));
  await page.locator('#panel h2').click();
  await pauseAt(page, (start + end) / 2);
  await page.hover('#stage');
  await page.select('#drawtools select[aria-label="Clip of"]', 'event');
  const file = await downloadInFirefox(page, (p) => pressKey(p, 'e'));
  assert.equal(file.name, 'replay-frames25-0001-0002.webm');
  assert.equal(await noteText(page), 'Clip saved as replay-frames25-0001-0002.webm.');
  const clip = readReel(file.bytes, 'webm');
  assert.deepEqual(runs(clip.frames), runs(expectedFrames(source.rate, [start, end]).map((counter) => ({ counter }))));
  assert.ok(Math.abs(clip.video - (end - start)) <= 1 / source.rate + 0.001, `video ${clip.video} s`);
  assert.ok(Math.abs(clip.audio - clip.video) <= 0.05, `audio ${clip.audio} s, video ${clip.video} s`);
});
