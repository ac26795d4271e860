// Where the keys go after a control is used: a choice made with the mouse
// gives the keys back to the page, one reached by Tab keeps only its own, and
// the drawer's controls keep the focus through what they do.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoState } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openPaused, eventRows, importWork, tagsCsv } from '../lib/analysis.mjs';

const suite = playerSuite();

const focusedId = (page) => page.evaluate(() => document.activeElement.id);

// Each control worked with the mouse; then 1 tags and the focus is the page's.
const MOUSE_USES = [
  { name: 'choosing 2× in Speed', use: async (page) => {
    await page.click('#speed');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
  }, then: async (page) => assert.equal((await videoState(page)).rate, 2) },
  { name: 'the volume slider', use: (page) => page.click('#vol', { position: { x: 5, y: 5 } }),
    then: async (page) => assert.ok((await videoState(page)).volume < 0.5) },
  { name: '"Loop the event"', use: (page) => page.click('#loop-event'),
    then: async (page) => assert.equal(await page.isChecked('#loop-event'), true) },
  { name: 'its label "Loop the event"', use: (page) => page.click('text=Loop the event'),
    then: async (page) => assert.equal(await page.isChecked('#loop-event'), true) },
];

for (const { name, use, then } of MOUSE_USES) {
  test(`after ${name} with the mouse, 1 tags an event and Space plays`, async (t) => {
    const { page } = await openPaused(suite, t);
    await use(page);
    await then(page);
    assert.equal(await focusedId(page), '');
    await pressKey(page, '1');
    assert.equal((await eventRows(page)).length, 1);
    await pressKey(page, ' ');
    assert.equal((await videoState(page)).paused, false);
  });
}

// Reached by Tab from the control before it: its own keys work it, the rest
// are the page's.
const TAB_REACHED = [
  { name: 'the volume slider', from: '#fwd', id: 'vol', own: 'ArrowLeft',
    owned: async (page) => {
      const { volume, time } = await videoState(page);
      assert.ok(Math.abs(volume - 0.75) < 1e-6 && time === 0, `volume ${volume}, time ${time}`);
    } },
  // Digits pick an option by its text there.
  { name: 'the Speed drop-down', from: '#vol', id: 'speed', own: 'ArrowDown', pageKey: null,
    owned: async (page) => {
      assert.equal((await videoState(page)).rate, 1.5);
      await pressKey(page, '1');
      assert.equal((await videoState(page)).rate, 1);
      assert.deepEqual(await eventRows(page), []);
    } },
  { name: '"Loop the event"', from: '#play-all', id: 'loop-event', own: ' ',
    owned: async (page) => {
      assert.equal(await page.isChecked('#loop-event'), true);
      assert.equal((await videoState(page)).paused, true);
    } },
];

for (const { name, from, id, own, owned, pageKey = '1' } of TAB_REACHED) {
  test(`${name} reached by Tab takes its own keys${pageKey ? ' and leaves 1 to tag' : ''}`, async (t) => {
    const { page } = await openPaused(suite, t);
    await page.focus(from);
    await page.keyboard.press('Tab');
    assert.equal(await focusedId(page), id);
    await pressKey(page, own);
    await owned(page);
    if (pageKey) {
      await pressKey(page, pageKey);
      assert.equal((await eventRows(page)).length, 1);
    }
    assert.equal(await focusedId(page), id);
  });
}

const THREE = [1, 5, 9].map((start) => ({ start, end: start + 2, code: 'Goal', note: '' }));

// What the focus is on: the control's kind and, in the event list, its row.
function focusPlace(page) {
  return page.evaluate(() => {
    const focused = document.activeElement;
    const row = focused.closest('#event-list li');
    return {
      control: focused.className || focused.id || focused.tagName.toLowerCase(),
      row: row ? row.querySelector('.ev-time').textContent : null,
    };
  });
}

// Each keyboard action in the drawer, and where the focus is after it.
const KEPT = [
  { name: 'Enter on a tag button', on: '#tagbar .tag >> nth=1', key: 'Enter', place: { control: 'tag', row: null } },
  { name: 'Space on a tag button', on: '#tagbar .tag >> nth=1', key: ' ', place: { control: 'tag', row: null } },
  { name: 'Enter on Edit codes', on: '#tagbar .tag-edit', key: 'Enter', place: { control: 'tag-edit', row: null } },
  { name: 'Space on Done', on: '#tagbar .tag-edit', key: ' ', before: (page) => page.click('#tagbar .tag-edit'),
    place: { control: 'tag-edit', row: null } },
  { name: 'Enter on a typed note', on: '#event-list li >> nth=1 >> .ev-note', type: 'corner', key: 'Enter',
    place: { control: 'ev-note', row: '00:05.0' } },
  { name: 'an arrow in an event\'s code list', on: '#event-list li >> nth=1 >> .ev-code', key: 'ArrowDown',
    place: { control: 'ev-code', row: '00:05.0' } },
  { name: 'Escape in an event\'s code drop-down', on: '#event-list li >> nth=1 >> .ev-code-choice', key: 'Escape',
    // The first Escape closes the list the click opened.
    before: async (page) => {
      await page.click('#event-list li >> nth=1 >> .ev-code');
      await page.keyboard.press('Escape');
    },
    place: { control: 'ev-code', row: '00:05.0' } },
  { name: 'Enter on a middle row\'s delete', on: '#event-list li >> nth=1 >> .ev-delete', key: 'Enter',
    place: { control: 'ev-delete', row: '00:09.0' } },
  { name: 'Space on the last row\'s delete', on: '#event-list li >> nth=2 >> .ev-delete', key: ' ',
    place: { control: 'ev-delete', row: '00:05.0' } },
];

for (const { name, on, before, type, key, place } of KEPT) {
  test(`${name} keeps the focus in the drawer where the user is`, async (t) => {
    const { page } = await openPaused(suite, t);
    await importWork(page, 'three.csv', tagsCsv(THREE));
    await before?.(page);
    await page.locator(on).focus();
    if (type) await page.keyboard.type(type);
    await page.keyboard.press(key);
    await page.evaluate(() => new Promise(requestAnimationFrame));
    assert.deepEqual(await focusPlace(page), place);
  });
}

test('deleting the only event from the keyboard leaves the focus on Play all', async (t) => {
  const { page } = await openPaused(suite, t);
  await pressKey(page, '1');
  await page.locator('#event-list .ev-delete').focus();
  await page.keyboard.press('Enter');
  assert.deepEqual(await eventRows(page), []);
  assert.equal(await focusedId(page), 'play-all');
});
