// The event list acts on each event by its identity: a note typed and not yet
// kept lands on its own event before any other change, and undo and redo
// give back exactly what was there.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { openPaused, eventRows, importWork, tagsCsv, exportWork, parseCsv } from '../lib/analysis.mjs';

const suite = playerSuite();
const EVENTS = Array.from({ length: 6 }, (_, i) => ({ start: 2 + 4 * i, end: 4 + 4 * i, code: 'Pass', note: `pass ${i + 1}` }));
const notes = async (page) => parseCsv((await exportWork(page, 'CSV')).text).events.map((event) => event.note);
const shownNotes = async (page) => (await eventRows(page)).map((row) => row.note);
const undo = (page) => page.keyboard.press('ControlOrMeta+z');
const redo = (page) => page.keyboard.press('ControlOrMeta+Shift+z');

for (const { name, act, after } of [
  {
    name: 'a delete of an earlier row',
    act: (page) => page.click('#event-list li:nth-child(2) .ev-delete'),
    after: ['pass 1', 'pass 3', 'pass 4', 'NOTE FOR ROW 5', 'pass 6'],
  },
  {
    // Tagged at 0 s, the new event comes first.
    name: 'a tag by its button',
    act: (page) => page.click('#tagbar .tag:nth-child(4)'),
    after: ['', 'pass 1', 'pass 2', 'pass 3', 'pass 4', 'NOTE FOR ROW 5', 'pass 6'],
  },
]) {
  test(`a note typed and not kept lands on its own event before ${name}, and undo and redo go back and forth exactly`, async (t) => {
    const { page } = await openPaused(suite, t);
    await importWork(page, 'passes.csv', tagsCsv(EVENTS));
    const before = EVENTS.map((event) => event.note);
    await page.fill('#event-list li:nth-child(5) .ev-note', 'NOTE FOR ROW 5');
    await act(page);
    assert.deepEqual(await shownNotes(page), after, 'shown');
    await page.evaluate(() => document.activeElement.blur());
    assert.deepEqual(await notes(page), after, 'kept');
    await undo(page);
    const noteOnly = before.map((note, i) => (i === 4 ? 'NOTE FOR ROW 5' : note));
    assert.deepEqual(await shownNotes(page), noteOnly, 'the change undone, the note kept');
    await undo(page);
    assert.deepEqual(await shownNotes(page), before, 'the note undone');
    await redo(page);
    await redo(page);
    assert.deepEqual(await shownNotes(page), after, 'both redone');
    assert.deepEqual(await notes(page), after);
  });
}

test('rows that the list passes on as it scrolls show each its own event, and only the current one is marked', async (t) => {
  const { page } = await openPaused(suite, t);
  const CODES = ['Goal', 'Shot', 'Pass'];
  const many = Array.from({ length: 300 }, (_, i) => ({ start: i / 10, end: i / 10 + 0.05, code: CODES[i % 3], note: `note ${i}` }));
  await importWork(page, 'many.csv', tagsCsv(many));
  // The rows in the DOM, each by its place in the whole list.
  const rows = () => page.$$eval('#event-list li', (all) => all.map((row) => ({
    at: Number(row.getAttribute('aria-posinset')) - 1,
    code: row.querySelector('.ev-code').value,
    note: row.querySelector('.ev-note').value,
    current: row.getAttribute('aria-current') === 'true' || row.classList.contains('current'),
  })));
  for (const [name, scroll] of [['far down', 0.8], ['a little back', 0.75], ['to the top', 0], ['to the end', 1]]) {
    await page.evaluate((share) => {
      const list = document.querySelector('#event-list');
      list.scrollTop = share * (list.scrollHeight - list.clientHeight);
    }, scroll);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    const shown = await rows();
    assert.ok(shown.length > 0 && shown.length < 100, name);
    for (const row of shown) {
      assert.deepEqual({ code: row.code, note: row.note }, { code: many[row.at].code, note: many[row.at].note }, `${name}: row ${row.at}`);
    }
    // Paused at 0 s, the current event is the first, whose row is in the DOM only near the top.
    assert.deepEqual(shown.filter((row) => row.current).map((row) => row.at), shown.some((row) => row.at === 0) ? [0] : [], name);
  }
});
