// The code window as an analyst sets it up: keys assigned to codes and
// refused where taken, and start/stop codes that run until pressed again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openPaused, eventRows, exportWork, importWork, parseCsv, timelineMarks } from '../lib/analysis.mjs';

const suite = playerSuite();

// Gives code n (from 1) the key pressed on its key field, and what the note says.
async function assignKey(page, n, key) {
  await page.click(`.code-edit:nth-child(${n}) .code-key`);
  await page.keyboard.press(key);
  return { key: await page.textContent(`.code-edit:nth-child(${n}) .code-key`), said: await noteText(page) };
}

async function savedEvents(page) {
  return parseCsv((await exportWork(page, 'CSV')).text).events.map(({ start, end, code }) => [start, end, code]);
}

test('a code takes any free letter, digit or function key, and a key taken is refused with what it does', async (t) => {
  const { page } = await openPaused(suite, t);
  await page.click('#tagbar .tag-edit');
  for (const [key, shown, said] of [
    ['k', '4', 'The key was not assigned: K is the player\'s key for "Play / pause".'],
    ['1', '4', 'The key was not assigned: 1 tags Goal already.'],
    ['0', '4', 'The key was not assigned: 0 is the player\'s key for "The whole match in the timeline by code".'],
    ['F11', '4', 'The key was not assigned: F11 is the browser\'s full screen.'],
    ['g', 'G', null],
  ]) {
    const got = await assignKey(page, 4, key);
    assert.equal(got.key, shown, key);
    if (said) assert.equal(got.said, said, key);
  }
  assert.equal((await assignKey(page, 5, 'F2')).key, 'F2');
  assert.equal((await assignKey(page, 6, 'Backspace')).key, 'none');
  await page.click('#tagbar .tag-edit');
  assert.equal(await page.textContent('#tagbar .tag:nth-child(4) kbd'), 'G');
  await pauseAt(page, 10);
  for (const key of ['g', 'F2', '4', '6']) await pressKey(page, key);
  // 4 and 6 tag nothing now; the list of shortcuts names the keys assigned.
  assert.deepEqual(await savedEvents(page), [[5, 13, 'Pass'], [5, 13, 'Turnover']]);
  await pressKey(page, '?');
  const rows = await page.$$eval('#shortcuts tr:not([hidden])', (all) => all.map((row) => row.cells[0].textContent));
  assert.deepEqual(rows.slice(rows.indexOf('1 … 9'), rows.indexOf('1 … 9') + 2), ['1 … 9', 'G F2']);
});

test('start/stop codes run from one press to the next, two at once, shown running on their buttons and the timeline', async (t) => {
  const { page } = await openPaused(suite, t);
  await page.click('#tagbar .tag-edit');
  for (const n of [7, 8]) await page.selectOption(`.code-edit:nth-child(${n}) .code-mode`, 'startstop');
  await page.click('#tagbar .tag-edit');
  const running = () => page.$$eval('#tagbar .tag[aria-pressed=true] span', (all) => all.map((one) => one.textContent));
  const TRIGGERS = [['7', 5], ['8', 8], ['7', 12], ['8', 15]];
  const seen = [];
  for (const [key, time] of TRIGGERS) {
    await pauseAt(page, time);
    await pressKey(page, key);
    seen.push(await running());
    if (time === 8) {
      // Both run, each a mark from its start to the playhead: Set piece's, and Highlight's just begun.
      const marks = (await timelineMarks(page)).filter((mark) => mark.kind === 'event');
      assert.deepEqual(marks.map((mark) => mark.colour), ['rgb(21, 92, 218)', 'rgb(179, 129, 191)']);
    }
  }
  assert.deepEqual(seen, [['Set piece'], ['Set piece', 'Highlight'], ['Highlight'], []]);
  assert.equal(await noteText(page), 'Tagged Highlight: 00:08.0–00:15.0.');
  assert.deepEqual(await savedEvents(page), [[5, 12, 'Set piece'], [8, 15, 'Highlight']]);
  assert.equal((await eventRows(page)).length, 2);
});

test('a project saved before codes had keys comes back with its codes on the digits, instant', async (t) => {
  const { page } = await openPaused(suite, t);
  const codes = [{ name: 'Attack', colour: '#3e63dd', lead: 2, lag: 2 }, { name: 'Corner', colour: '#e5484d', lead: 4, lag: 1 }];
  const old = { format: 'orbalix-sports-project', version: 1, codes, events: [{ start: 1, end: 3, code: 'Corner', note: '' }] };
  assert.equal(await importWork(page, 'old.json', JSON.stringify(old), 'replace'), 'Imported old.json: 1 event.');
  assert.deepEqual(await page.$$eval('#tagbar .tag kbd', (all) => all.map((key) => key.textContent)), ['1', '2']);
  await pauseAt(page, 10);
  await pressKey(page, '2');
  assert.equal(await noteText(page), 'Tagged Corner at 00:10.0: 00:06.0–00:11.0.');
});
