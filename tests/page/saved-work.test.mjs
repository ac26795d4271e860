// Saved work always loads: what passes its check is taken, the rest is set
// aside, said, and kept in the store; tagging stops at the limit loading checks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openDrawer } from '../lib/analysis.mjs';
import { workReady, storedRecord, eventsStored, workRecord, DEMO_SOURCE } from '../lib/work-store.mjs';
import { copyEvents } from '../../assets/page/analysis/event-model.js';

const suite = playerSuite();
const MAX_EVENTS = 10000;

const savedWork = (parts) => JSON.stringify(workRecord(DEMO_SOURCE, parts));

const goodEvents = (count) => Array.from({ length: count }, (_, i) => ({ start: i / 1000, end: i / 1000 + 1, code: 'Pass', note: '' }));

// Opens the page with the given work stored for the demo source, as an older
// page left it in local storage, from where it moves to the store.
async function openWithStore(t, stored) {
  const player = await suite.open(t);
  // Once this page has read its own: else it may move the record over itself.
  await workReady(player.page);
  await player.page.evaluate((value) => localStorage.setItem('orbalix-sports.work.demo', value), stored);
  await player.page.reload();
  await videoReady(player.page);
  await workReady(player.page);
  return player;
}

const shownCount = (page) => page.textContent('#events-shown');
const stored = async (page) => (await storedRecord(page, 'demo')).parts;

test('saved events of which some fail their check load all the others, and those set aside stay in the store', async (t) => {
  // The events stored, how many load, how many are set aside, and how many
  // are stored after a tag (none is added at the limit).
  for (const [name, events, loaded, setAside, afterTag] of [
    ['one broken event among good ones', [...goodEvents(3), { start: 5, end: 2, code: 'Pass', note: '' }], 3, 1, 4],
    ['more than a source may hold', goodEvents(MAX_EVENTS + 10), MAX_EVENTS, 10, MAX_EVENTS],
    ['two events of one id', goodEvents(2).map((event) => ({ ...event, id: 'same' })), 1, 1, 2],
  ]) {
    const { page } = await openWithStore(t, savedWork({ events }));
    await openDrawer(page);
    assert.match(await shownCount(page), new RegExp(`· ${loaded} of ${loaded}$`), name);
    assert.match(await noteText(page), new RegExp(`: ${setAside} set aside, the rest loaded\\.$`), name);
    await pauseAt(page, 30);
    await pressKey(page, '2');
    // Saved before the reload (the tag, and what loading set aside): what is
    // checked is what the next loading keeps.
    const saved = (parts) => parts['set-aside:events']?.length === setAside && parts.events.length === afterTag;
    while (!saved(await stored(page))) await page.waitForTimeout(20);
    await page.reload();
    await videoReady(page);
    await workReady(page);
    const parts = await stored(page);
    assert.equal(parts['set-aside:events'].length, setAside, name);
    assert.equal(parts.events.length, afterTag, name);
  }
});

test('events an older page kept without ids get ids that stay theirs across reloads', async (t) => {
  const old = goodEvents(3);
  const { page } = await openWithStore(t, savedWork({ events: old }));
  await page.reload();
  await videoReady(page);
  await workReady(page);
  await pauseAt(page, 30);
  await pressKey(page, '2');
  await eventsStored(page, 'demo', 4);
  await page.reload();
  await videoReady(page);
  await workReady(page);
  const kept = (await stored(page)).events;
  assert.equal(kept.length, 4);
  // The ids they were read with before any save, the same wherever the list is read.
  const ids = copyEvents(old).map((event) => event.id);
  assert.deepEqual(kept.filter((event) => event.code === 'Pass').map((event) => event.id), ids);
  assert.ok(kept.every((event) => event.created && event.changed));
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
  await workReady(page);
  assert.equal((await stored(page)).events.length, MAX_EVENTS);
});
