// Labels as an analyst uses them: put on the current or last event by key or
// by click, one undo step each, shown in the list and the timeline's tip; the
// groups edited in the drawer, and keys taken elsewhere refused.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { CLIP_LENGTH, openPaused, importWork, exportWork, timelineMarks, GROUPS, project } from '../lib/analysis.mjs';

const suite = playerSuite();


const shownLabels = (page) => page.$$eval('#event-list li .ev-labels', (all) => all.map((one) => one.textContent));
// The timeline by code's tip over a lane (from 0) at a time: its ruler is 16 px, a lane 14 px, the names 84 px.
async function lanesTip(page, lane, time) {
  if (await page.getAttribute('#lanes-toggle', 'aria-expanded') !== 'true') await page.click('#lanes-toggle');
  const box = await page.locator('#lanes').boundingBox();
  await page.mouse.move(box.x + 84 + time / CLIP_LENGTH * (box.width - 84), box.y + 16 + lane * 14 + 7);
  return page.textContent('#lanes-tip');
}
const undo = (page) => pressKey(page, 'ControlOrMeta+z');
const redo = (page) => pressKey(page, 'ControlOrMeta+Shift+z');

for (const { name, put } of [
  { name: 'its key', put: (page, key) => pressKey(page, key) },
  { name: 'a click', put: (page, key, label) => page.click(`#labelbar button.label[aria-label="${label}"]`) },
]) {
  test(`a label goes onto the current event, else the last tagged, by ${name}, each one step undo takes back`, async (t) => {
    const { page } = await openPaused(suite, t);
    await importWork(page, 'groups.json', project(GROUPS), 'replace');
    await pauseAt(page, 10);
    await pressKey(page, '2');
    await put(page, 'y', 'Outcome: +');
    assert.equal(await noteText(page), 'Added Outcome: + to Shot at 00:05.0.');
    // Away from the event, the label goes onto the one tagged last.
    await pauseAt(page, 30);
    await put(page, 'g', 'Zone: Left');
    assert.equal(await noteText(page), 'Added Zone: Left to Shot at 00:05.0.');
    assert.deepEqual(await shownLabels(page), ['Outcome: +, Zone: Left']);
    const tips = (await timelineMarks(page)).filter((mark) => mark.kind === 'event').map((mark) => mark.tip);
    assert.deepEqual(tips, ['Shot · 00:05.0–00:13.0 · Outcome: +, Zone: Left']);
    assert.equal(await lanesTip(page, 1, 9), '00:09 · Shot 00:05.0–00:13.0 · Outcome: +, Zone: Left');
    await undo(page);
    assert.deepEqual(await shownLabels(page), ['Outcome: +']);
    await undo(page);
    assert.deepEqual(await shownLabels(page), ['']);
    await redo(page);
    await redo(page);
    assert.deepEqual(await shownLabels(page), ['Outcome: +, Zone: Left']);
    // Put again, a label comes off.
    await put(page, 'y', 'Outcome: +');
    assert.equal(await noteText(page), 'Took Outcome: + off Shot at 00:05.0.');
    const saved = JSON.parse((await exportWork(page, 'Project')).text);
    assert.deepEqual(saved.events.map((event) => event.labels), [[{ group: 'Zone', text: 'Left' }]]);
    assert.deepEqual(saved.labelGroups[1], { name: 'Outcome', labels: [{ text: '+', key: 'KeyY' }, { text: '−', key: 'KeyM' }] });
  });
}

test('with no event to label the note says so and nothing changes', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'groups.json', project(GROUPS), 'replace');
  await pressKey(page, 'y');
  assert.equal(await noteText(page), 'No event to label: tag one, or go to one, first.');
});

// Gives the label at the key field the key pressed on it, and what the note says.
async function assignKey(page, field, key) {
  await page.click(field);
  await page.keyboard.press(key);
  return { key: await page.textContent(field), said: await noteText(page) };
}

test('groups and labels are made and renamed in the editor, a label\'s key refused where the player, a code or a label has it', async (t) => {
  const { page } = await openPaused(suite, t);
  await page.click('#tagbar .tag-edit');
  await page.click('#labelbar .group-add');
  const name = page.locator('.label-edit .group-name');
  await name.fill('Zone');
  await name.dispatchEvent('change');
  await page.fill('.label-edit .label-add', 'Left, Centre, Right');
  await page.press('.label-edit .label-add', 'Enter');
  const left = '.label-key[aria-label="Key of Zone: Left"]';
  for (const [key, shown, said] of [
    ['k', 'no key', 'The key was not assigned: K is the player\'s key for "Play / pause".'],
    ['1', 'no key', 'The key was not assigned: 1 tags Goal already.'],
    ['F12', 'no key', 'The key was not assigned: F12 is the browser\'s developer tools.'],
    ['g', 'G', null],
  ]) {
    const got = await assignKey(page, left, key);
    assert.equal(got.key, shown, key);
    if (said) assert.equal(got.said, said, key);
  }
  assert.deepEqual(await assignKey(page, '.label-key[aria-label="Key of Zone: Centre"]', 'g'),
    { key: 'no key', said: 'The key was not assigned: G adds Zone: Left already.' });
  // A code may not take a label's key either.
  await page.click('.code-edit:nth-child(4) .code-key');
  await page.keyboard.press('g');
  assert.equal(await noteText(page), 'The key was not assigned: G adds Zone: Left already.');
  await page.click('#tagbar .tag-edit');
  assert.deepEqual(await page.$$eval('#labelbar button.label', (all) => all.map((one) => one.textContent)), ['G Left', ' Centre', ' Right']);
  await pauseAt(page, 10);
  await pressKey(page, '1');
  await pressKey(page, 'g');
  // A group renamed takes its events' labels with it.
  await page.click('#tagbar .tag-edit');
  await name.fill('Flank');
  await name.dispatchEvent('change');
  assert.deepEqual(await shownLabels(page), ['Flank: Left']);
  await page.evaluate(() => document.activeElement.blur());
  await pressKey(page, '?');
  const rows = await page.$$eval('#shortcuts tr:not([hidden])', (all) => all.map((row) => [row.cells[0].textContent, row.cells[1].textContent]));
  assert.ok(rows.some(([key, does]) => key === 'G' && does.startsWith('Add that label')), JSON.stringify(rows));
});
