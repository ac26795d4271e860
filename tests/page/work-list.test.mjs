// Work found again: the drawer lists every source with saved work, newest
// first, and says how to reopen each; a renamed copy of a file is offered its work.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fixtures, MEDIA_HOST } from '../lib/browser.mjs';
import { playerSuite, videoReady, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openDrawer, openPaused, eventRows } from '../lib/analysis.mjs';
import { DEMO_SOURCE, eventsStored, storedRecord, workReady, workRecord } from '../lib/work-store.mjs';

const suite = playerSuite();
const CLIP = readFileSync(path.join(fixtures, 'clip.webm'));
const ADDRESS = `${MEDIA_HOST}clip.webm`;

async function tagAt(page, seconds, key) {
  await pauseAt(page, seconds);
  await pressKey(page, key);
}

// Picks the clip's bytes as a local file of that name.
async function pickFile(page, name) {
  await page.setInputFiles('#file', { name, mimeType: 'video/webm', buffer: CLIP });
  await videoReady(page);
  await page.waitForFunction(() => document.querySelector('#v').duration > 0);
}


// The entries of the saved-work list as shown, each as its text.
async function savedWork(page) {
  await openDrawer(page);
  if (await page.getAttribute('#work-list-toggle', 'aria-expanded') !== 'true') await page.click('#work-list-toggle');
  await page.waitForFunction(() => document.querySelector('#work-list li, #work-list .work-list-how:not(:empty)'));
  return page.$$eval('#work-list li button', (all) => all.map((one) => one.textContent));
}

test('the drawer lists the sources with saved work after a reload, newest first, and says how to open each again', async (t) => {
  const { page } = await openPaused(suite, t);
  await tagAt(page, 10, '1');
  await eventsStored(page, 'demo', 1);
  await page.fill('#url', ADDRESS);
  await page.click('#load');
  await videoReady(page);
  await workReady(page);
  await tagAt(page, 5, '2');
  await tagAt(page, 20, '3');
  await eventsStored(page, `address:${ADDRESS}`, 2);
  await pickFile(page, 'match.webm');
  await workReady(page);
  await tagAt(page, 8, '4');
  await page.reload();
  await videoReady(page);
  await workReady(page);
  const entries = await savedWork(page);
  assert.equal(entries.length, 3, entries.join('\n'));
  const [file, address, demo] = entries;
  assert.match(file, /^match\.webm · 00:\d\d · 1 event · changed \d{4}-\d\d-\d\d \d\d:\d\d$/);
  assert.match(address, /^clip\.webm · 00:\d\d · 2 events · changed /);
  assert.match(demo, /^MDN Flower CC0 · 00:\d\d · 1 event · changed .* \(open now\)$/);

  await page.click('#work-list li:nth-child(1) button');
  assert.match(await page.textContent('.work-list-how'), /^Pick the file match\.webm again with the file button/);
  await page.click('#work-list li:nth-child(2) button');
  assert.match(await page.textContent('.work-list-how'), new RegExp(`Load its address under the video: ${ADDRESS}`));
  await page.click('.work-list-how button:text-is("Load it")');
  await videoReady(page);
  await workReady(page);
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Shot', 'Save']);
});

// A renamed copy of a file with saved work: the question, the answer, and what each leaves.
const ANSWERS = [
  { answer: 'Attach', codes: ['Goal', 'Pass'], copyKept: false },
  { answer: 'Not now', codes: [], copyKept: true },
];

for (const { answer, codes, copyKept } of ANSWERS) {
  test(`a renamed copy of a file is asked about the file's work, and "${answer}" ${copyKept ? 'leaves it where it was' : 'makes it the copy\'s'}`, async (t) => {
    const { page } = await openPaused(suite, t);
    await pickFile(page, 'match.webm');
    await workReady(page);
    await tagAt(page, 5, '1');
    await tagAt(page, 15, '4');
    const key = await page.evaluate(() => `file:match.webm:${document.querySelector('#file').files[0].size}:${document.querySelector('#v').duration.toFixed(2)}`);
    await eventsStored(page, key, 2);
    await pickFile(page, 'match (copy).webm');
    await page.waitForSelector('#attach-question:not([hidden])');
    assert.match(await page.textContent('#attach-text'),
      /^Saved work of match\.webm, a file of the same size and length \(2 events, changed .*\), is here\. Attach it to match \(copy\)\.webm\?$/);
    // Nothing of it shows, and nothing is tagged, until the question is answered.
    await pressKey(page, '2');
    assert.equal(await noteText(page), 'Not tagged: the work on this clip is still loading.');
    await page.click(`#attach-question button:text-is("${answer}")`);
    await workReady(page);
    assert.ok(await page.$eval('#attach-question', (q) => q.hidden));
    assert.deepEqual((await eventRows(page)).map((row) => row.code), codes);
    const copyKey = key.replace('match.webm', 'match (copy).webm');
    assert.equal((await storedRecord(page, key)) !== null, copyKept);
    if (!copyKept) {
      const record = await storedRecord(page, copyKey);
      assert.deepEqual(record.source, { kind: 'file', name: 'match (copy).webm', key: copyKey });
      assert.equal(await noteText(page), 'The saved work of match.webm is now this file\'s.');
    }
    const entries = await savedWork(page);
    assert.equal(entries.length, 1, entries.join('\n'));
    assert.match(entries[0], copyKept ? /^match\.webm · / : /^match \(copy\)\.webm · .*\(open now\)$/);
  });
}

// The raw record the work store holds for a source, pieces not put together.
const rawRecord = (page, key) => page.evaluate((key) => new Promise((resolve, reject) => {
  const open = indexedDB.open('orbalix-sports');
  open.onsuccess = () => {
    const read = open.result.transaction('work').objectStore('work').get(key);
    read.onsuccess = () => { open.result.close(); resolve(read.result); };
    read.onerror = () => reject(read.error);
  };
}), key);

test('work an earlier version of the store holds loads, is listed with no time of change, and is put in pieces', async (t) => {
  const demo = workRecord(DEMO_SOURCE, { events: [{ start: 4, end: 9, code: 'Goal', note: 'kept' }] });
  const key = `address:${ADDRESS}`;
  const address = workRecord({ kind: 'address', name: 'clip.webm', key }, { events: [{ start: 1, end: 2, code: 'Shot', note: '' }] });
  const summary = (record, name) => ({ source: { ...record.source, key: name }, length: null, events: 1, drawings: 0, changed: null });
  // The store as an earlier version made it (the second with its summaries), before the page opens it.
  const plant = ([version, records, summaries]) => {
    const open = indexedDB.open('orbalix-sports', version);
    open.onupgradeneeded = () => {
      const store = open.result.createObjectStore('work');
      for (const [name, record] of records) store.put(record, name);
      if (summaries) {
        const kept = open.result.createObjectStore('summaries');
        for (const [name, record] of summaries) kept.put(record, name);
      }
    };
    open.onsuccess = () => open.result.close();
  };
  const records = [['demo', demo], [key, address]];
  for (const [version, summaries] of [[1, null], [2, records.map(([name, record]) => [name, summary(record, name)])]]) {
    const { page } = await suite.open(t, null, { beforeLoad: `(${plant})(${JSON.stringify([version, records, summaries])})` });
    await videoReady(page);
    await workReady(page);
    assert.deepEqual(await eventRows(page), [{ time: '00:04.0', code: 'Goal', note: 'kept' }], `version ${version}`);
    assert.deepEqual(await savedWork(page), [
      'clip.webm · length unknown · 1 event · changed before this was kept',
      'MDN Flower CC0 · length unknown · 1 event · changed before this was kept (open now)',
    ], `version ${version}`);
    for (const [name, record] of records) {
      assert.deepEqual(await storedRecord(page, name), record, `version ${version}: ${name}`);
      assert.equal((await rawRecord(page, name)).parts, undefined, `version ${version}: ${name} in pieces`);
    }
  }
});
