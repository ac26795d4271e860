// The work's store in this browser: a season's worth survives a reload, a
// store that fails says so and loses nothing, an older page's local-storage
// work moves in, and a source's work shows only once it has been read.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MEDIA_HOST } from '../lib/browser.mjs';
import { playerSuite, videoReady, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openDrawer, openPaused, eventRows, importWork, tagsCsv } from '../lib/analysis.mjs';
import { workReady, eventsStored, storedRecord, localWork, storeIsFull, workRecord, DEMO_SOURCE } from '../lib/work-store.mjs';

const suite = playerSuite();
const shownCount = (page) => page.textContent('#events-shown');
const storedEvents = async (page, key = 'demo') => (await storedRecord(page, key))?.parts.events ?? null;

async function reloaded(page) {
  await page.reload();
  await videoReady(page);
  await workReady(page);
  await openDrawer(page);
}

test('10,000 events with long notes, more than local storage holds, come back after a reload', async (t) => {
  const { page } = await openPaused(suite, t);
  const note = (i) => `${i} `.padEnd(1000, 'long note ');
  const events = Array.from({ length: 10000 }, (_, i) => ({ start: i / 1000, end: i / 1000 + 2, code: 'Pass', note: note(i) }));
  assert.equal(await importWork(page, 'season.csv', tagsCsv(events)), 'Imported season.csv: 10000 events added.');
  await eventsStored(page, 'demo', 10000);
  await reloaded(page);
  assert.match(await shownCount(page), /· 10000 of 10000$/);
  const rows = await eventRows(page);
  assert.ok(rows.length && rows.every((row) => row.note === note(parseInt(row.note, 10))));
  const record = await storedRecord(page, 'demo');
  assert.deepEqual({ format: record.format, version: record.version, source: record.source },
    { format: 'orbalix-sports-work', version: 1, source: DEMO_SOURCE });
  assert.equal(record.parts.events.length, 10000);
  assert.deepEqual(await localWork(page), []);
});

// An init script: each value the page puts in the store, as the store's
// name and how many items it holds (1 for anything not a list).
function countPuts() {
  window.puts = [];
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function counted(value, ...rest) {
    window.puts.push([this.name, Array.isArray(value) ? value.length : 1]);
    return put.call(this, value, ...rest);
  };
}

test('a tag that makes 10,000 events writes a few of them, an edit likewise, and a reload gives back every one', async (t) => {
  const { page, context } = await openPaused(suite, t);
  const events = Array.from({ length: 9999 }, (_, i) => ({ start: i / 1000, end: i / 1000 + 2, code: 'Pass', note: `${i}` }));
  assert.equal(await importWork(page, 'match.csv', tagsCsv(events)), 'Imported match.csv: 9999 events added.');
  await eventsStored(page, 'demo', 9999);
  await context.addInitScript(countPuts);
  await reloaded(page);
  // Each change, and what says its save is done.
  for (const [name, act, saved] of [
    ['a tag', async () => { await pauseAt(page, 5.5); await pressKey(page, '1'); }, () => eventsStored(page, 'demo', 10000)],
    ['a note edit', () => page.evaluate(() => {
      const field = document.querySelector('#event-list .ev-note');
      field.value = 'edited';
      field.dispatchEvent(new Event('change', { bubbles: true }));
    }), async () => {
      while (!(await storedEvents(page)).some((event) => event.note === 'edited')) await page.evaluate(() => new Promise(requestAnimationFrame));
    }],
  ]) {
    await page.evaluate(() => { window.puts = []; });
    await act();
    await saved();
    const puts = await page.evaluate(() => window.puts);
    const items = puts.filter(([store]) => store === 'pieces').reduce((sum, [, n]) => sum + n, 0);
    assert.ok(items > 0 && items <= 1024, `${name} wrote ${items} events' worth: ${JSON.stringify(puts)}`);
  }
  await reloaded(page);
  assert.match(await shownCount(page), /· 10000 of 10000$/);
  const stored = (await storedEvents(page)).map((event) => event.note);
  assert.deepEqual(stored.filter((note) => !/^\d+$/.test(note)).sort(), ['', 'edited']);
  assert.equal(new Set(stored).size, 10000);
});

// Each change whose note would say it was done, and what it says once the store refuses it.
const REFUSED = [
  { name: 'a tag', act: async (page) => { await pauseAt(page, 20); await pressKey(page, '2'); }, said: /: Tagged Shot at 00:20\.0: / },
  { name: 'an import', act: (page) => importWork(page, 'more.csv', tagsCsv([{ start: 30, end: 31, code: 'Save', note: '' }])),
    said: /: Imported more\.csv: 1 event added\.$/ },
];
const FULL = /^Not kept in this browser: the browser's storage for this page is full\./;

test('a store that refuses the work says so until a save succeeds, the change says it was not kept, and what was stored stays', async (t) => {
  const { page, context } = await openPaused(suite, t);
  await pauseAt(page, 10);
  await pressKey(page, '1');
  await reloaded(page);
  const kept = await storedEvents(page);
  assert.equal(kept.length, 1);
  await context.addInitScript(storeIsFull);
  await reloaded(page);
  for (const { name, act, said } of REFUSED) {
    await act(page);
    await page.waitForFunction(() => document.querySelector('#note').textContent.startsWith('Not kept'));
    assert.match(await noteText(page), new RegExp(`^Not kept in this browser \\(the browser's storage for this page is full\\)${said.source}`), name);
    assert.match(await page.textContent('#work-status'), FULL, name);
    assert.deepEqual(await storedEvents(page), kept, name);
  }
  // Notes that follow leave the lasting one where it is.
  await pressKey(page, 'ControlOrMeta+z');
  assert.match(await page.textContent('#work-status'), FULL);
  assert.equal(await page.isVisible('#work-status'), true);
  await reloaded(page);
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Goal']);
  // Room again: the next save keeps it all, and the lasting note goes.
  await page.evaluate(() => { window.storeFull = false; });
  await pauseAt(page, 20);
  await pressKey(page, '2');
  // Saving waits for an idle moment, and reads the store before it writes.
  await eventsStored(page, 'demo', 2);
  assert.deepEqual((await storedEvents(page)).map((event) => event.code), ['Goal', 'Shot']);
  assert.equal(await page.isVisible('#work-status'), false);
});

test('a browser that gives the page no store says so from the first change, and the work still opens', async (t) => {
  for (const [name, beforeLoad, reason] of [
    ['no IndexedDB', () => Object.defineProperty(window, 'indexedDB', { value: undefined }), 'the browser gives this page no storage here'],
    ['a database that will not open', () => { IDBFactory.prototype.open = () => { throw new DOMException('denied', 'SecurityError'); }; },
      'the browser gives this page no storage here'],
  ]) {
    const { page } = await suite.open(t, null, { beforeLoad });
    await videoReady(page);
    await workReady(page);
    await openDrawer(page);
    await pauseAt(page, 10);
    await pressKey(page, '1');
    await page.waitForFunction(() => document.querySelector('#note').textContent.startsWith('Not kept'));
    assert.ok((await noteText(page)).startsWith(`Not kept in this browser (${reason}`), name);
    assert.ok((await page.textContent('#work-status')).startsWith(`Not kept in this browser: ${reason}`), name);
    assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Goal'], name);
  }
});

test('work an older page kept in local storage moves to the store on first load and leaves local storage', async (t) => {
  const demo = workRecord(DEMO_SOURCE, {
    events: [{ start: 4, end: 9, code: 'Goal', note: 'moved' }],
    codes: [{ name: 'Goal', colour: '#e5484d', lead: 5, lag: 3 }],
  });
  const address = workRecord({ kind: 'address', name: 'clip.webm', key: `${MEDIA_HOST}clip.webm` },
    { events: [{ start: 1, end: 2, code: 'Shot', note: '' }] });
  const entries = [
    ['orbalix-sports.work.demo', JSON.stringify(demo)],
    [`orbalix-sports.work.${address.source.key}`, JSON.stringify(address)],
    ['orbalix-sports.work.unreadable', '{"format":'],
  ];
  const plant = (list) => { for (const [name, value] of list) localStorage.setItem(name, value); };
  const { page } = await suite.open(t, null, { beforeLoad: `(${plant})(${JSON.stringify(entries)})` });
  await videoReady(page);
  await workReady(page);
  await openDrawer(page);
  assert.deepEqual(await eventRows(page), [{ time: '00:04.0', code: 'Goal', note: 'moved' }]);
  assert.deepEqual(await page.$$eval('#tagbar .tag', (tags) => tags.map((tag) => tag.textContent)), ['1 Goal']);
  assert.deepEqual(await storedRecord(page, 'demo'), demo);
  assert.deepEqual(await storedRecord(page, address.source.key), address);
  // What cannot be read is no one's to throw away.
  assert.deepEqual(await localWork(page), ['orbalix-sports.work.unreadable']);
});

test('while a source\'s work is read nothing of it shows, a tag waits, and another source chosen meanwhile keeps its own', async (t) => {
  const { page } = await openPaused(suite, t);
  await pressKey(page, '1');
  await page.waitForFunction(() => document.querySelector('#note').textContent.startsWith('Tagged'));
  await reloaded(page);
  const stored = await storedEvents(page);
  // The demo's record is held back until the test lets it go.
  await page.context().addInitScript(() => {
    const get = IDBObjectStore.prototype.get;
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    window.releaseDemo = release;
    IDBObjectStore.prototype.get = function held(key) {
      const request = get.call(this, key);
      if (key !== 'demo') return request;
      const late = { result: undefined, error: null, onsuccess: null, onerror: null };
      request.onsuccess = () => released.then(() => { late.result = request.result; late.onsuccess?.(); });
      request.onerror = () => { late.error = request.error; late.onerror?.(); };
      return late;
    };
  });
  await page.reload();
  await videoReady(page);
  await openDrawer(page);
  assert.equal(await page.textContent('#work-status'), 'Loading the work…');
  assert.equal(await page.$$eval('#event-list li', (rows) => rows.length), 0);
  await pauseAt(page, 20);
  await pressKey(page, '2');
  assert.equal(await noteText(page), 'Not tagged: the work on this clip is still loading.');
  await page.fill('#url', `${MEDIA_HOST}clip.webm`);
  await page.click('#load');
  await videoReady(page);
  await pauseAt(page, 12);
  await pressKey(page, '3');
  await page.evaluate(() => window.releaseDemo());
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Save']);
  assert.deepEqual(await storedEvents(page), stored);
});
