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
