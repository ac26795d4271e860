// The compared pair is kept with the first video's work: a reload brings the
// second video, the view and the sync back (a local file once picked again),
// and the project carries the pair, or refuses a broken one and says why.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady } from './suite.mjs';
import { noteText } from '../lib/gestures.mjs';
import { exportWork, importWork } from '../lib/analysis.mjs';
import { storedRecord, workReady } from '../lib/work-store.mjs';
import { MEDIA_HOST } from '../lib/browser.mjs';
import { PAIR, SECOND_VIDEO, bothSettled, openCompare, pauseVideoAt, pictureShown, syncPair } from '../lib/compare.mjs';
import { pauseAt } from '../lib/gestures.mjs';

const suite = playerSuite();
const BAR = '#stage .compare-bar';
const SECOND_ADDRESS = MEDIA_HOST + 'count-60b.webm';

const SECONDS = [
  {
    kind: 'a clip by address',
    load: async (page) => {
      await page.fill(`${BAR} input[aria-label="Second clip address"]`, SECOND_ADDRESS);
      await page.click(`${BAR} button[aria-label="Load the second clip"]`);
    },
  },
  { kind: 'a local file', load: (page) => page.setInputFiles(`${BAR} input[type=file]`, PAIR.second), pickedAgain: true },
];

// The demo clip first, the second loaded, laid out, mirrored, told a capture rate and synced.
async function openSyncedPair(t, load) {
  const { page, problems } = await suite.open(t);
  await videoReady(page);
  await workReady(page);
  await openCompare(page);
  await load(page);
  await pictureShown(page, SECOND_VIDEO);
  await page.selectOption(`${BAR} select[aria-label="Layout"]`, 'wipe');
  await page.click(`${BAR} button[aria-label="Mirror the second video"]`);
  await page.fill(`${BAR} input[aria-label="B: captured at, frames a second"]`, '120');
  await page.press(`${BAR} input[aria-label="B: captured at, frames a second"]`, 'Enter');
  await pauseAt(page, 3);
  await pauseVideoAt(page, SECOND_VIDEO, 40.5 / 60);
  await syncPair(page);
  return { page, problems, offset: await page.textContent(`${BAR} .compare-offset`) };
}

// Resolves once the stored work of the demo source holds a synced pair in
// the wipe, and gives it: saving waits for an idle moment.
async function pairStored(page) {
  for (;;) {
    const pair = (await storedRecord(page, 'demo'))?.parts.pair;
    if (pair?.sync && pair.layout === 'wipe') return pair;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
}

// The pair as the page shows it: the view, the rates, the offset, and
// whether, the first moved, the second follows where the sync puts it.
async function pairShown(page, sync) {
  await page.waitForFunction(() => document.querySelector('#stage .compare-offset').textContent.startsWith('In sync'));
  await bothSettled(page);
  await pauseAt(page, 3.5);
  await bothSettled(page);
  return page.evaluate(({ sync, chosen }) => {
    const [first, second] = [document.querySelector('#v'), document.querySelector(chosen)];
    const moment = (first.currentTime - sync.first.origin) / sync.first.scale;
    const expected = sync.second.origin + moment * sync.second.scale;
    const bar = document.querySelector('#stage .compare-bar');
    return {
      layout: bar.querySelector('select[aria-label="Layout"]').value,
      mirroredB: bar.querySelector('button[aria-label="Mirror the second video"]').getAttribute('aria-pressed'),
      captureB: bar.querySelector('input[aria-label="B: captured at, frames a second"]').value,
      offset: bar.querySelector('.compare-offset').textContent,
      name: document.querySelector('#stage .compare-name.second').textContent,
      // Each stands in the middle of a frame, so within one frame of the other's moment.
      inStep: Math.abs(second.currentTime - expected) <= 1 / 60 + 1e-3,
    };
  }, { sync, chosen: SECOND_VIDEO });
}

for (const { kind, load, pickedAgain } of SECONDS) {
  test(`a pair with ${kind} comes back on reload as it was left${pickedAgain ? ', once the file is picked again' : ''}`, async (t) => {
    const { page, problems, offset } = await openSyncedPair(t, load);
    const { sync } = await pairStored(page);
    await page.reload();
    await videoReady(page);
    await workReady(page);
    await page.waitForFunction(() => document.querySelector('#stage').classList.contains('compare'));
    if (pickedAgain) {
      const status = page.locator(`${BAR} .compare-awaited`);
      assert.equal(await status.textContent(), 'Pick the file count-60b.webm again with the file button above to compare it as it was saved.');
      assert.equal(await page.textContent(`${BAR} .compare-offset`), 'Not in sync');
      await load(page);
      assert.equal(await status.isHidden(), true, 'said no more once picked');
    }
    await pictureShown(page, SECOND_VIDEO);
    assert.deepEqual(await pairShown(page, sync), {
      layout: 'wipe', mirroredB: 'true', captureB: '120', offset, name: 'B · count-60b.webm', inStep: true,
    });
    assert.deepEqual(problems, []);
  });
}

test('the project carries the pair into another browser, and a broken pair is refused with its fault', async (t) => {
  const { page, offset } = await openSyncedPair(t, SECONDS[0].load);
  const { name, text } = await exportWork(page, 'Project');
  const project = JSON.parse(text);
  assert.equal(project.pair.second.key, 'address:' + SECOND_ADDRESS);

  const other = await suite.open(t);
  await videoReady(other.page);
  await workReady(other.page);
  const broken = JSON.stringify({ ...project, pair: { ...project.pair, layout: 'diagonal' } });
  assert.equal(await importWork(other.page, name, broken, 'replace'), `Nothing imported from ${name}: pair: an unknown layout.`);
  assert.equal(await other.page.$eval('#stage', (stage) => stage.classList.contains('compare')), false);

  assert.match(await importWork(other.page, name, text, 'replace'), /^Imported /);
  await pictureShown(other.page, SECOND_VIDEO);
  const shown = await pairShown(other.page, project.pair.sync);
  assert.deepEqual(shown, { layout: 'wipe', mirroredB: 'true', captureB: '120', offset, name: 'B · count-60b.webm', inStep: true });
  assert.match(await noteText(other.page), /^Imported /);
});
