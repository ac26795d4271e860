// Tagging events by key and by button, the timeline's marks and seeking on
// it, the event list with its edits and undo, the filter by code and n / p.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt, videoState, noteText } from './suite.mjs';
import { seekBy, pressOnLayout } from '../lib/gestures.mjs';
import { CLIP_LENGTH, chooseCode, openDrawer, openPaused, eventRows, timelineMarks, exportWork, parseCsv } from '../lib/analysis.mjs';

const suite = playerSuite();

async function tagAt(page, seconds, act) {
  await pauseAt(page, seconds);
  await act(page);
}

async function savedEvents(page) {
  return parseCsv((await exportWork(page, 'CSV')).text).events;
}

const TRIGGERS = [
  { name: 'its key', tag: (digit) => (page) => page.keyboard.press(String(digit)) },
  { name: 'its button', tag: (digit) => (page) => page.click(`#tagbar .tag:nth-child(${digit})`) },
];

for (const { name, tag } of TRIGGERS) {
  test(`a code tags by ${name} from its lead before to its lag after, within the clip`, async (t) => {
    const { page } = await openPaused(suite, t);
    await tagAt(page, 12, tag(2));
    assert.equal(await noteText(page), 'Tagged Shot at 00:12.0: 00:07.0–00:15.0.');
    await tagAt(page, 1, tag(2));
    await tagAt(page, CLIP_LENGTH - 1, tag(1));
    // A code retimed tags with its new lead and lag.
    await page.click('#tagbar .tag-edit');
    await page.fill('.code-edit:nth-child(4) input[type=number] >> nth=0', '2');
    await page.locator('.code-edit:nth-child(4) input[type=number] >> nth=0').dispatchEvent('change');
    await page.fill('.code-edit:nth-child(4) input[type=number] >> nth=1', '1.5');
    await page.locator('.code-edit:nth-child(4) input[type=number] >> nth=1').dispatchEvent('change');
    await page.click('#tagbar .tag-edit');
    await tagAt(page, 20, tag(4));
    assert.deepEqual(await savedEvents(page), [
      { start: 0, end: 4, code: 'Shot', note: '' },
      { start: 7, end: 15, code: 'Shot', note: '' },
      { start: 18, end: 21.5, code: 'Pass', note: '' },
      { start: CLIP_LENGTH - 6, end: CLIP_LENGTH, code: 'Goal', note: '' },
    ]);
    assert.deepEqual(await eventRows(page), [
      { time: '00:00.0', code: 'Shot', note: '' },
      { time: '00:07.0', code: 'Shot', note: '' },
      { time: '00:18.0', code: 'Pass', note: '' },
      { time: '00:34.0', code: 'Goal', note: '' },
    ]);
  });
}

test('the timeline marks each event where it lies in its code\'s colour, tells it on hover, and seeks on a click or a drag', async (t) => {
  const { page } = await openPaused(suite, t);
  await tagAt(page, 10, (p) => p.keyboard.press('1'));
  await tagAt(page, 30, (p) => p.keyboard.press('4'));
  const width = (await page.locator('#timeline').boundingBox()).width;
  const marks = await timelineMarks(page);
  const near = (a, b) => Math.abs(a - b) * width <= 3;
  assert.equal(marks.length, 2);
  for (const [mark, [from, to, colour]] of marks.map((m, i) => [m, [[5, 13, 'rgb(160, 0, 0)'], [25, 33, 'rgb(43, 158, 91)']][i]])) {
    assert.ok(near(mark.from, from / CLIP_LENGTH) && near(mark.to, to / CLIP_LENGTH), JSON.stringify(mark));
    assert.equal(mark.colour, colour);
  }
  const bar = await page.locator('#timeline').boundingBox();
  const at = (fraction) => [bar.x + fraction * bar.width, bar.y + bar.height / 2];
  await page.mouse.move(...at(29 / CLIP_LENGTH));
  await page.waitForSelector('#timeline-tip:not([hidden])');
  assert.equal(await page.textContent('#timeline-tip'), 'Pass · 00:25.0–00:33.0');
  // Away from where the video stands (30 s), so that the click makes a seek.
  const clicked = await seekBy(page, (p) => p.mouse.click(...at(0.6)));
  assert.ok(Math.abs(clicked - 24) < 0.2, `a click at three fifths went to ${clicked}`);
  await page.mouse.move(...at(0.25));
  await page.mouse.down();
  await page.mouse.move(...at(0.5), { steps: 5 });
  await page.mouse.up();
  await page.waitForFunction(() => !document.querySelector('#v').seeking);
  assert.ok(Math.abs((await videoState(page)).time - 20) < 0.2, 'dragged to the middle');
});

// The strip's pixels as drawn in place, then as drawn anew from all the work
// (a change of the window's width draws it anew).
async function stripDrawnBothWays(page) {
  const frame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const canvas = () => page.evaluate(() => {
    const marks = document.querySelector('#timeline-marks');
    return { width: marks.width, pixels: marks.toDataURL() };
  });
  await frame();
  const inPlace = await canvas();
  const size = page.viewportSize();
  await page.setViewportSize({ width: size.width + 40, height: size.height });
  await page.waitForFunction((width) => document.querySelector('#timeline-marks').width !== width, inPlace.width);
  await page.setViewportSize(size);
  await page.waitForFunction((width) => document.querySelector('#timeline-marks').width === width, inPlace.width);
  await frame();
  return { inPlace: inPlace.pixels, anew: (await canvas()).pixels };
}

test('tags, edits, deletes and undo redraw only their part of the strip, to the pixel as it is drawn anew', async (t) => {
  const { page } = await openPaused(suite, t);
  // Overlapping events of several codes, tagged out of time order.
  for (const [time, key] of [[20, '1'], [8, '4'], [21, '2'], [9, '5'], [30, '3'], [20.5, '6'], [2, '7']]) {
    await tagAt(page, time, (p) => p.keyboard.press(key));
  }
  let strip = await stripDrawnBothWays(page);
  assert.equal(strip.inPlace, strip.anew, 'after tags');
  await chooseCode(page, 3, 'Goal');
  await page.click('#event-list li:nth-child(5) .ev-delete');
  await page.keyboard.press('ControlOrMeta+z');
  await page.keyboard.press('ControlOrMeta+z');
  await page.click('#event-list li:nth-child(2) .ev-delete');
  strip = await stripDrawnBothWays(page);
  assert.equal(strip.inPlace, strip.anew, 'after edits, deletes and undo');
  // One code shown alone: a tag of another code leaves the strip as it was.
  await page.keyboard.press('Control+Alt+Digit1');
  await tagAt(page, 14, (p) => p.keyboard.press('4'));
  await tagAt(page, 25, (p) => p.keyboard.press('1'));
  strip = await stripDrawnBothWays(page);
  assert.equal(strip.inPlace, strip.anew, 'with a filter');
});

test('a click in the list plays the event\'s range; notes and codes are edited in place; delete and edits are undone one by one', async (t) => {
  const { page } = await openPaused(suite, t);
  await tagAt(page, 10, (p) => p.keyboard.press('1'));
  await tagAt(page, 20, (p) => p.keyboard.press('4'));
  await page.click('#event-list li:nth-child(2) .ev-time');
  await page.waitForFunction(() => !document.querySelector('#v').paused);
  await page.waitForSelector('#event-list li:nth-child(2)[aria-current=true]');
  assert.deepEqual((await eventRows(page))[1], { time: '00:15.0', code: 'Pass', note: '' });
  await page.waitForFunction(() => document.querySelector('#v').paused, null, { timeout: 20000 });
  const stopped = (await videoState(page)).time;
  assert.ok(stopped >= 23 && stopped < 23.5, `played 15 to 23, stopped at ${stopped}`);
  await page.fill('#event-list li:nth-child(2) .ev-note', 'through ball, "early"');
  await page.press('#event-list li:nth-child(2) .ev-note', 'Enter');
  await chooseCode(page, 1, 'Foul');
  await page.evaluate(() => document.activeElement.blur());
  const edited = [{ time: '00:05.0', code: 'Foul', note: '' }, { time: '00:15.0', code: 'Pass', note: 'through ball, "early"' }];
  assert.deepEqual(await eventRows(page), edited);
  await page.click('#event-list li:nth-child(1) .ev-delete');
  assert.deepEqual(await eventRows(page), edited.slice(1));
  await page.keyboard.press('ControlOrMeta+z');
  assert.deepEqual(await eventRows(page), edited);
  await page.keyboard.press('ControlOrMeta+z');
  assert.deepEqual(await eventRows(page), [{ ...edited[0], code: 'Goal' }, edited[1]]);
  await page.keyboard.press('ControlOrMeta+Shift+z');
  await page.keyboard.press('ControlOrMeta+Shift+z');
  assert.deepEqual(await eventRows(page), edited.slice(1));
});

test('Ctrl+Alt and a digit show that code\'s events alone, Ctrl+Alt+0 all again, and n and p go through those shown', async (t) => {
  const { page } = await openPaused(suite, t);
  for (const [time, key] of [[10, '1'], [15, '2'], [25, '1'], [30, '2']]) await tagAt(page, time, (p) => p.keyboard.press(key));
  await pauseAt(page, 0);
  await page.keyboard.press('Control+Alt+Digit1');
  assert.deepEqual((await eventRows(page)).map((row) => row.time), ['00:05.0', '00:20.0']);
  assert.equal((await timelineMarks(page)).length, 2);
  const go = async (key) => {
    await page.keyboard.press(key);
    await page.waitForFunction(() => !document.querySelector('#v').seeking);
    return (await videoState(page)).time;
  };
  assert.deepEqual([await go('n'), await go('n'), await go('n'), await go('p'), await go('p')], [5, 20, 20, 5, 5]);
  await page.keyboard.press('Control+Alt+Digit0');
  assert.equal((await eventRows(page)).length, 4);
  assert.deepEqual([await go('n'), await go('n'), await go('p')], [10, 20, 10]);
});

// The layout map Chromium gives on a French AZERTY keyboard, of the digit row.
function azertyLayout() {
  const layout = { Digit1: '&', Digit2: 'é', Digit3: '"', Digit4: '\'', Digit5: '(', Digit6: '-', Digit7: 'è', Digit8: '_', Digit9: 'ç', Digit0: 'à' };
  Object.defineProperty(navigator, 'keyboard', { value: { getLayoutMap: async () => new Map(Object.entries(layout)) } });
}

test('on an AZERTY layout the digit row and the numpad tag by their place, Ctrl+Alt with a digit filters, and the keys show as the layout prints them', async (t) => {
  const { page } = await suite.open(t, null, { beforeLoad: azertyLayout });
  await videoReady(page);
  await openDrawer(page);
  for (const [time, key, code] of [[10, '&', 'Digit1'], [20, 'é', 'Digit2'], [30, '3', 'Numpad3']]) {
    await tagAt(page, time, (p) => pressOnLayout(p, key, code));
  }
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Goal', 'Shot', 'Save']);
  // AltGr, Ctrl and Alt to Windows, makes that key a tilde.
  await pressOnLayout(page, '~', 'Digit2', { ctrlKey: true, altKey: true });
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Shot']);
  assert.deepEqual(await page.$$eval('#tagbar .tag kbd', (keys) => keys.map((key) => key.textContent)),
    ['&', 'é', '"', '\'', '(', '-', 'è', '_', 'ç']);
  await page.keyboard.press('?');
  const rows = await page.$$eval('#shortcuts tr', (all) => all.map((row) => row.cells[0].textContent));
  for (const shown of ['& … ç', 'Ctrl+Alt+& … ç', 'Ctrl+Alt+à']) assert.ok(rows.includes(shown), shown);
});
