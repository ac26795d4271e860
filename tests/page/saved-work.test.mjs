// Saved work always loads: what passes its check is taken, the rest is set
// aside, said, and kept in the store; tagging stops at the limit loading checks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openDrawer } from '../lib/analysis.mjs';

const suite = playerSuite();
const STORE_KEY = 'orbalix-sports.work.demo';
const MAX_EVENTS = 10000;

function savedWork(parts) {
  return JSON.stringify({ format: 'orbalix-sports-work', version: 1, source: { kind: 'demo', name: 'MDN Flower CC0', key: 'demo' }, parts });
}

const goodEvents = (count) => Array.from({ length: count }, (_, i) => ({ start: i / 1000, end: i / 1000 + 1, code: 'Pass', note: '' }));

// Opens the page with the given work stored for the demo source.
async function openWithStore(t, stored) {
  const player = await suite.open(t);
  await player.page.evaluate(([key, value]) => localStorage.setItem(key, value), [STORE_KEY, stored]);
  await player.page.reload();
  await videoReady(player.page);
  return player;
}

const shownCount = (page) => page.textContent('#events-shown');
const stored = (page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key)).parts, STORE_KEY);

test('saved events of which some fail their check load all the others, and those set aside stay in the store', async (t) => {
  // The events stored, how many load, how many are set aside, and how many
  // are stored after a tag (none is added at the limit).
  for (const [name, events, loaded, setAside, afterTag] of [
    ['one broken event among good ones', [...goodEvents(3), { start: 5, end: 2, code: 'Pass', note: '' }], 3, 1, 4],
    ['more than a source may hold', goodEvents(MAX_EVENTS + 10), MAX_EVENTS, 10, MAX_EVENTS],
  ]) {
    const { page } = await openWithStore(t, savedWork({ events }));
    await openDrawer(page);
    assert.match(await shownCount(page), new RegExp(`· ${loaded} of ${loaded}$`), name);
    assert.match(await noteText(page), new RegExp(`: ${setAside} set aside, the rest loaded\\.$`), name);
    await pauseAt(page, 30);
    await pressKey(page, '2');
    await page.reload();
    await videoReady(page);
    const parts = await stored(page);
    assert.equal(parts['set-aside:events'].length, setAside, name);
    assert.equal(parts.events.length, afterTag, name);
  }
});

test('tagging stops at the most events a source keeps, and says so', async (t) => {
  const { page } = await openWithStore(t, savedWork({ events: goodEvents(MAX_EVENTS) }));
  await openDrawer(page);
  await pauseAt(page, 20);
  await pressKey(page, '1');
  assert.equal(await noteText(page), `Not tagged: a source holds at most ${MAX_EVENTS} events.`);
  assert.match(await shownCount(page), new RegExp(`· ${MAX_EVENTS} of ${MAX_EVENTS}$`));
  await page.reload();
  await videoReady(page);
  assert.equal((await stored(page)).events.length, MAX_EVENTS);
});
