// The event list filtered by codes and labels together, its notes searched,
// and sorted by time, code or duration; Ctrl+Alt and a digit still show one code.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { openPaused, importWork, eventRows, GROUPS, project } from '../lib/analysis.mjs';

const suite = playerSuite();
const L = (group, text) => ({ group, text });
const EVENTS = [
  { start: 1, end: 3, code: 'Shot', note: 'Far post', labels: [L('Zone', 'Left'), L('Outcome', '+')] },
  { start: 5, end: 12, code: 'Pass', note: '', labels: [L('Zone', 'Right')] },
  { start: 14, end: 15, code: 'Shot', note: 'over the bar', labels: [L('Zone', 'Right'), L('Outcome', '−')] },
  { start: 20, end: 24, code: 'Goal', note: 'far corner', labels: [L('Zone', 'Right')] },
];
const times = async (page) => (await eventRows(page)).map((row) => row.time);
const tick = (page, title, value) => page.click(`#event-filter .filter-row:has(.filter-title:text-is("${title}")) label:has-text("${value}") input`);

test('the list shows the events of the codes and labels ticked, any together, whose notes hold the search, in the order chosen', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'match.json', project(GROUPS, EVENTS), 'replace');
  await page.click('#event-filter-toggle');
  const steps = [
    [() => tick(page, 'Codes', 'Shot'), ['00:01.0', '00:14.0'], 'Shot only'],
    [() => tick(page, 'Zone', 'Right'), ['00:14.0'], 'Shot only · Zone: Right'],
    [() => tick(page, 'Codes', 'Goal'), ['00:14.0', '00:20.0'], 'Shot, Goal · Zone: Right'],
    [() => tick(page, 'Codes', 'Shot'), ['00:20.0'], 'Goal only · Zone: Right'],
    [() => tick(page, 'Codes', 'Goal'), ['00:05.0', '00:14.0', '00:20.0'], 'All codes · Zone: Right'],
    [() => page.fill('#event-search', 'FAR'), ['00:20.0'], 'All codes · Zone: Right · “FAR”'],
    [() => page.click('#event-filter-clear'), ['00:01.0', '00:05.0', '00:14.0', '00:20.0'], 'All codes'],
    [() => page.selectOption('#event-sort', 'code'), ['00:20.0', '00:01.0', '00:14.0', '00:05.0'], 'All codes'],
    [() => page.selectOption('#event-sort', 'duration'), ['00:05.0', '00:20.0', '00:01.0', '00:14.0'], 'All codes'],
    [async () => {
      await page.evaluate(() => document.activeElement.blur());
      await page.keyboard.press('Control+Alt+Digit2');
    }, ['00:01.0', '00:14.0'], 'Shot only'],
  ];
  for (const [act, shown, said] of steps) {
    await act();
    assert.deepEqual(await times(page), shown, said);
    assert.equal(await page.textContent('#events-shown'), `${said} · ${shown.length} of 4`);
  }
  assert.equal(await page.inputValue('#event-search'), '', 'Show all empties the search');
});
