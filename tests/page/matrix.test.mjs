// The code matrix: codes against labels with counts and totals, a count that
// plays exactly the events it counts, and the table saved as CSV.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { download, noteText } from '../lib/gestures.mjs';
import { openPaused, importWork, recordPlayback, GROUPS, project } from '../lib/analysis.mjs';

const suite = playerSuite();
const L = (group, text) => ({ group, text });
const EVENTS = [
  { start: 2, end: 2.5, code: 'Shot', note: '', labels: [L('Zone', 'Left'), L('Outcome', '+')] },
  { start: 6, end: 6.5, code: 'Shot', note: '', labels: [L('Zone', 'Left')] },
  { start: 10, end: 10.5, code: 'Goal', note: '', labels: [L('Zone', 'Left')] },
  { start: 14, end: 14.5, code: 'Shot', note: '', labels: [L('Zone', 'Right')] },
  { start: 18, end: 18.5, code: 'Pass', note: '' },
];

// The table as its rows of texts, the heads included.
const tableRows = (page) => page.$$eval('#matrix tr', (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));

test('the matrix counts each code\'s events with each label, totals both ways, and a count plays exactly its events', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'match.json', project(GROUPS, EVENTS), 'replace');
  await page.click('#matrix-toggle');
  const rows = await tableRows(page);
  assert.deepEqual(rows.slice(0, 2), [['Code', 'Zone', 'Outcome', 'Total'], ['Left', 'Centre', 'Right', '+', '−']]);
  const byCode = Object.fromEntries(rows.slice(2).map(([code, ...counts]) => [code, counts]));
  assert.deepEqual(byCode.Goal, ['1', '', '', '', '', '1']);
  assert.deepEqual(byCode.Shot, ['2', '', '1', '1', '', '3']);
  assert.deepEqual(byCode.Pass, ['', '', '', '', '', '1']);
  assert.deepEqual(byCode.Save, ['', '', '', '', '', '']);
  assert.deepEqual(byCode.Total, ['3', '', '1', '1', '', '5']);
  for (const [cell, seeks] of [['Shot with Zone: Left', [2, 6]], ['Zone: Left', [2, 6, 10]]]) {
    await recordPlayback(page);
    await page.click(`#matrix button[aria-label$=" of ${cell}"]`);
    await page.waitForFunction(() => window.playback.some((entry) => 'pause' in entry), null, { timeout: 30000 });
    const log = await page.evaluate(() => window.playback);
    assert.deepEqual(log.filter((entry) => 'seek' in entry).map((entry) => entry.seek), seeks, cell);
    assert.ok(log.at(-1).pause >= seeks.at(-1) + 0.5, JSON.stringify(log));
  }
  // A new label counts at once.
  await page.click('#tagbar .tag-edit');
  const adding = page.locator('.label-edit .label-add').first();
  await adding.fill('Wing');
  await adding.press('Enter');
  assert.deepEqual((await tableRows(page))[1], ['Left', 'Centre', 'Right', 'Wing', '+', '−']);
});

test('the matrix saves as CSV, a row per code and the totals last', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'match.json', project(GROUPS, EVENTS), 'replace');
  await page.click('#matrix-toggle');
  const { name, bytes } = await download(page, () => page.click('#matrix-csv'));
  assert.equal(name, 'matrix-flower.csv');
  const lines = bytes.toString('utf8').split('\r\n');
  assert.deepEqual(lines.slice(0, 3), ['code,Zone: Left,Zone: Centre,Zone: Right,Outcome: +,Outcome: −,total', 'Goal,1,0,0,0,0,1', 'Shot,2,0,1,1,0,3']);
  assert.deepEqual(lines.slice(-2), ['total,3,0,1,1,0,5', '']);
});

test('a count\'s ▤ makes a playlist of exactly its events, named after its cell, shown on the count\'s hover', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'match.json', project(GROUPS, EVENTS), 'replace');
  await page.click('#matrix-toggle');
  const count = page.locator('#matrix button[aria-label="Play the 2 events of Shot with Zone: Left"]');
  const make = page.getByRole('button', { name: 'Make a playlist of the 2 events of Shot with Zone: Left' });
  const shown = () => make.evaluate((button) => getComputedStyle(button).opacity);
  assert.equal(await shown(), '0');
  await count.hover();
  assert.equal(await shown(), '1');
  await make.click();
  assert.equal(await noteText(page), 'Made the playlist "Shot with Zone: Left" of 2 items.');
  assert.equal(await page.isVisible('#reels-box'), true);
  assert.equal(await page.inputValue('#reel-name'), 'Shot with Zone: Left');
  assert.deepEqual(await page.$$eval('#reel-items .reel-range', (rows) => rows.map((row) => row.textContent)),
    ['00:02.0–00:02.5 Shot', '00:06.0–00:06.5 Shot']);
  // By keyboard too: the focus on the ▤ of the Zone: Left total shows it.
  await page.focus('#matrix button[aria-label="Make a playlist of the 3 events of Zone: Left"]');
  assert.equal(await page.locator('#matrix button[aria-label="Make a playlist of the 3 events of Zone: Left"]').evaluate((button) => getComputedStyle(button).opacity), '1');
  await page.keyboard.press('Enter');
  assert.equal(await noteText(page), 'Made the playlist "Zone: Left" of 3 items.');
  assert.deepEqual(await page.$$eval('#reel-choice option', (options) => options.map((option) => option.textContent)), ['Shot with Zone: Left', 'Zone: Left']);
});
