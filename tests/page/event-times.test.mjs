// An event's start and end typed in its row: the forms a time takes, the
// refusals that say why, and each edit (a note's too) one step of undo and
// redo that lands on the event itself however the list moves.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, noteText } from './suite.mjs';
import { openPaused, importWork, tagsCsv, exportWork, parseCsv } from '../lib/analysis.mjs';

const suite = playerSuite();
const EVENTS = [
  { start: 10, end: 14, code: 'Goal', note: 'first' },
  { start: 20, end: 24, code: 'Pass', note: 'second' },
];

// The rows as shown: start and end fields, note.
const rows = (page) => page.$$eval('#event-list li', (all) => all.map((row) => [
  row.querySelector('.ev-start').value, row.querySelector('.ev-end').value, row.querySelector('.ev-note').value]));
const kept = async (page) => parseCsv((await exportWork(page, 'CSV')).text).events.map((e) => [e.start, e.end, e.note]);

async function typeTime(page, row, edge, text) {
  await page.fill(`#event-list li:nth-child(${row}) .ev-${edge}`, text);
  await page.keyboard.press('Enter');
}

async function openWithEvents(t) {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'two.csv', tagsCsv(EVENTS));
  return page;
}

test('start and end take MM:SS.mmm or seconds, each edit one step that undo and redo take back and forth on its own event', async (t) => {
  const page = await openWithEvents(t);
  const steps = [
    { row: 1, edge: 'start', text: '00:08.250', after: [['00:08.250', '00:14.000', 'first'], ['00:20.000', '00:24.000', 'second']] },
    { row: 1, edge: 'end', text: '20.5', after: [['00:08.250', '00:20.500', 'first'], ['00:20.000', '00:24.000', 'second']] },
    // The second event now starts first: its row goes up, and the next edit follows it there.
    { row: 2, edge: 'start', text: '0:05', after: [['00:05.000', '00:24.000', 'second'], ['00:08.250', '00:20.500', 'first']] },
    { row: 1, edge: 'end', text: '12,125', after: [['00:05.000', '00:12.125', 'second'], ['00:08.250', '00:20.500', 'first']] },
  ];
  const shown = [await rows(page)];
  for (const { row, edge, text, after } of steps) {
    await typeTime(page, row, edge, text);
    assert.deepEqual(await rows(page), after, `${edge} of row ${row} typed as ${text}`);
    shown.push(after);
  }
  await page.evaluate(() => document.activeElement.blur());
  assert.deepEqual(await kept(page), [[5, 12.125, 'second'], [8.25, 20.5, 'first']]);
  for (let i = steps.length - 1; i >= 0; i -= 1) {
    await page.keyboard.press('ControlOrMeta+z');
    assert.deepEqual(await rows(page), shown[i], `undone to step ${i}`);
  }
  for (let i = 1; i <= steps.length; i += 1) {
    await page.keyboard.press('ControlOrMeta+Shift+z');
    assert.deepEqual(await rows(page), shown[i], `redone to step ${i}`);
  }
});

const REFUSED = [
  { edge: 'start', text: '1:75', why: 'the seconds must be under 60' },
  { edge: 'start', text: 'soon', why: '"soon" is not a time: write MM:SS.mmm or seconds' },
  { edge: 'end', text: '', why: 'no time was given' },
  { edge: 'end', text: '-2', why: 'a time cannot be negative' },
  { edge: 'start', text: '00:14.001', why: 'the start would come after the end, 00:14.000' },
  { edge: 'end', text: '9.5', why: 'the end would come before the start, 00:10.000' },
  { edge: 'end', text: '40.5', why: 'the clip ends at 00:40.000' },
];

for (const { edge, text, why } of REFUSED) {
  test(`${edge === 'start' ? 'a' : 'an'} ${edge} typed as "${text}" is refused, saying ${why}, and the event stays as it was`, async (t) => {
    const page = await openWithEvents(t);
    const before = await rows(page);
    await typeTime(page, 1, edge, text);
    assert.equal(await noteText(page), `The ${edge} was not changed: ${why}.`);
    assert.deepEqual(await rows(page), before);
    await page.evaluate(() => document.activeElement.blur());
    assert.deepEqual(await kept(page), EVENTS.map((e) => [e.start, e.end, e.note]));
  });
}

test('a note kept with Enter, its field still focused, is one step of undo', async (t) => {
  const page = await openWithEvents(t);
  for (const note of ['A', 'B']) {
    await page.fill('#event-list li:nth-child(1) .ev-note', note);
    await page.keyboard.press('Enter');
  }
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('ControlOrMeta+z');
  assert.equal((await rows(page))[0][2], 'A');
  await page.keyboard.press('ControlOrMeta+z');
  assert.equal((await rows(page))[0][2], 'first');
});
