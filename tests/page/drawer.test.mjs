// The analysis drawer: in sight with the video at 1280 by 800, in the stage's
// full screen, editing the codes, and the keys it adds to the shortcut list.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openDrawer, eventRows, timelineMarks, importWork, tagsCsv } from '../lib/analysis.mjs';

const suite = playerSuite();

const MANY = Array.from({ length: 12 }, (_, i) => ({ start: 2 * i, end: 2 * i + 1, code: 'Pass', note: `pass ${i + 1}` }));

test('at 1280 by 800 the open drawer and the whole stage are in sight together, without scrolling', async (t) => {
  const { page } = await suite.open(t, null, { viewport: { width: 1280, height: 800 } });
  await videoReady(page);
  await importWork(page, 'many.csv', tagsCsv(MANY));
  const boxes = await page.evaluate(() => Object.fromEntries(['#stage', '#drawer', '#timeline', '#tagbar', '#event-list']
    .map((selector) => [selector, document.querySelector(selector).getBoundingClientRect().toJSON()])));
  assert.equal(await page.evaluate(() => scrollY), 0);
  assert.ok(boxes['#stage'].top >= 0, 'stage top');
  assert.ok(boxes['#drawer'].top >= boxes['#stage'].bottom, `drawer at ${boxes['#drawer'].top}, stage to ${boxes['#stage'].bottom}`);
  assert.equal(boxes['#drawer'].bottom, 800);
  for (const selector of ['#timeline', '#tagbar', '#event-list']) assert.ok(boxes[selector].height > 0, selector);
});

test('in the stage\'s full screen the drawer goes along, tags and seeks, and comes back after', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await pauseAt(page, 10);
  await pressKey(page, 'f');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage' && document.querySelector('#stage #drawer'));
  const { drawer, viewport } = await page.evaluate(() => ({
    drawer: document.querySelector('#drawer').getBoundingClientRect().toJSON(),
    viewport: [innerWidth, innerHeight],
  }));
  assert.ok(drawer.height > 0 && drawer.bottom <= viewport[1] && drawer.width === viewport[0], JSON.stringify(drawer));
  await pressKey(page, '1');
  assert.equal((await timelineMarks(page)).length, 1);
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => !document.fullscreenElement && document.querySelector('#drawer').parentElement === document.body);
  assert.equal(await page.evaluate(() => document.querySelector('#stage #drawer')), null);
});

async function editCode(page, row, field, value) {
  const input = page.locator(`.code-edit:nth-child(${row}) input >> nth=${field}`);
  await input.fill(value);
  await input.dispatchEvent('change');
}

test('codes are renamed with their events, recoloured, removed and added, and a rename is undone', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await pauseAt(page, 10);
  await openDrawer(page);
  await pressKey(page, '1');
  await page.click('#tagbar .tag-edit');
  await editCode(page, 1, 0, 'Big chance');
  await page.evaluate(() => document.activeElement.blur());
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Big chance']);
  await editCode(page, 1, 1, '#00ff00');
  assert.equal((await timelineMarks(page))[0].colour, 'rgb(0, 255, 0)');
  assert.equal(await noteText(page), 'Big chance\'s colour is hard to tell from Save\'s for people with protanopia.');
  await page.click('.code-edit:nth-child(9) button:text-is("Remove")');
  const tags = () => page.$$eval('#tagbar .tag', (all) => all.map((tag) => tag.textContent));
  assert.equal((await tags()).length, 8);
  await pressKey(page, '9');
  assert.equal((await eventRows(page)).length, 1);
  await page.click('.code-editors button:text-is("Add code")');
  assert.equal((await tags())[8], '9 Code 9');
  await page.evaluate(() => document.activeElement.blur());
  for (let i = 0; i < 4; i += 1) await pressKey(page, 'ControlOrMeta+z');
  assert.equal((await tags())[0], '1 Goal');
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Goal']);
});

test('at sixty codes Add code says why it cannot add, the bar still tags with each, and a lead or lag left empty keeps its seconds and says why', async (t) => {
  const { page } = await suite.open(t);
  await openDrawer(page);
  await page.click('#tagbar .tag-edit');
  const add = page.locator('.code-editors button:text-is("Add code")');
  const limit = async () => ({ disabled: await add.isDisabled(), why: await page.evaluate(() => document.querySelector('#code-limit')?.textContent ?? null) });
  const full = { disabled: true, why: 'At most 60 codes: remove one to add another.' };
  for (let n = 9; n < 60; n++) await add.click();
  assert.deepEqual(await limit(), full);
  await page.click('.code-edit:nth-child(9) button:text-is("Remove")');
  assert.deepEqual(await limit(), { disabled: false, why: null });
  await add.click();
  assert.deepEqual(await limit(), full);
  // Closed, the editor leaves a bar of three rows that scrolls to the last code.
  await page.click('#tagbar .tag-edit');
  assert.ok((await page.locator('#tagbar').boundingBox()).height <= 90);
  await page.click('#tagbar .tag:nth-child(60)');
  assert.match(await noteText(page), /^Tagged Code 61 at /);
  await page.click('#tagbar .tag-edit');
  for (const [field, seconds] of [[2, '5'], [3, '3']]) {
    await editCode(page, 4, field, '');
    assert.equal(await noteText(page), 'The codes were not changed: code 4: lead and lag must be seconds from 0 to 600.');
    assert.equal(await page.inputValue(`.code-edit:nth-child(4) input >> nth=${field}`), seconds);
  }
  assert.equal(await page.getAttribute('#tagbar .tag:nth-child(4)', 'title'), 'Tag Pass (5 s before, 3 s after)');
});

test('the shortcut list names the keys for tagging, going through events, filtering and the loop', async (t) => {
  const { page } = await suite.open(t);
  await pressKey(page, '?');
  const rows = await page.$$eval('#shortcuts tr', (all) => all.map((row) => [...row.cells].map((cell) => cell.textContent)));
  for (const [key, does] of [['1 … 9', 'Tag an event with that code'], ['N', 'Next event'], ['P', 'Previous event'],
    ['Ctrl+Alt+1 … 9', 'Show only that code\'s events'], ['Ctrl+Alt+0', 'Show every code\'s events'],
    ['[', 'Loop start (A) here'], [']', 'Loop end (B) here'], ['\\', 'Clear the loop'], ['Esc', 'Stop Play all']]) {
    assert.ok(rows.some(([k, d]) => k === key && d === does), `${key}: ${does}`);
  }
});

test('a click on a tag button leaves the focus be, so Space then plays rather than tagging again', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await pauseAt(page, 10);
  await openDrawer(page);
  await page.click('#tagbar .tag:nth-child(3)');
  await pressKey(page, ' ');
  await page.waitForFunction(() => !document.querySelector('#v').paused);
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Save']);
});

test('Tab from a code\'s field to the next keeps the focus there once the change is made', async (t) => {
  const { page } = await suite.open(t);
  await openDrawer(page);
  await page.click('#tagbar .tag-edit');
  await page.fill('.code-edit:nth-child(2) input >> nth=0', 'Chance');
  await page.keyboard.press('Tab');
  assert.equal(await page.textContent('#tagbar .tag:nth-child(2)'), '2 Chance');
  assert.equal(await page.evaluate(() => document.activeElement.type), 'color');
  await page.keyboard.press('Tab');
  await page.keyboard.type('2');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.closest('label')?.textContent.trim()), 'Lag');
});
