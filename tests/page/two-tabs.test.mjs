// Two tabs of one source: a change saved in one shows in the other, and no
// save ever writes over a change another tab made; where a tab's own change
// cannot go in, it says so.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openDrawer, eventRows } from '../lib/analysis.mjs';
import { workReady, eventsStored, storedRecord, holdStore } from '../lib/work-store.mjs';

const suite = playerSuite();
const times = async (page) => (await eventRows(page)).map((row) => row.time);

// The page and a second tab of it in the same browser; deaf, the second
// hears nothing of the first's saves.
async function openTwo(t, { deaf = false } = {}) {
  const first = await suite.open(t);
  const second = await first.context.newPage();
  if (deaf) await second.addInitScript(() => { window.BroadcastChannel = undefined; });
  await second.goto(first.page.url(), { waitUntil: 'load' });
  for (const page of [first.page, second]) {
    await videoReady(page);
    await workReady(page);
    await openDrawer(page);
  }
  return [first.page, second];
}

async function tagAt(page, seconds, key) {
  await pauseAt(page, seconds);
  await pressKey(page, key);
}

test('a tag saved in one tab shows in the other, and each tab\'s tags come together', async (t) => {
  const [a, b] = await openTwo(t);
  await tagAt(a, 10, '1');
  await b.waitForFunction(() => document.querySelectorAll('#event-list li').length === 1);
  assert.deepEqual(await times(b), ['00:05.0']);
  await tagAt(b, 20, '4');
  await a.waitForFunction(() => document.querySelectorAll('#event-list li').length === 2);
  assert.deepEqual(await times(a), ['00:05.0', '00:15.0']);
  await eventsStored(a, 'demo', 2);
});

test('a tab that did not hear of the other\'s save does not write over it, and says its own change was not kept', async (t) => {
  const [a, b] = await openTwo(t, { deaf: true });
  await tagAt(a, 10, '1');
  await eventsStored(a, 'demo', 1);
  await tagAt(b, 20, '4');
  await b.waitForFunction(() => /changed in another tab/.test(document.querySelector('#work-status').textContent));
  assert.match(await noteText(b), /^Not kept in this browser \(changed in another tab\): Tagged Pass at 00:20\.0/);
  const record = await storedRecord(a, 'demo');
  assert.deepEqual(record.parts.events.map((event) => event.start), [5], 'the first tab\'s work stays');
});

test('saves of one tab queued behind a slow store all go in, none taken for another tab\'s', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await workReady(page);
  await openDrawer(page);
  await holdStore(page);
  await tagAt(page, 10, '1');
  await page.waitForTimeout(700);
  await tagAt(page, 20, '4');
  await page.waitForTimeout(700);
  await page.evaluate(() => window.releaseStore());
  const refused = page.waitForFunction(() => /another tab/.test(document.querySelector('#work-status').textContent));
  await Promise.race([eventsStored(page, 'demo', 2), refused]);
  assert.doesNotMatch(await page.textContent('#work-status'), /another tab/);
  assert.equal((await storedRecord(page, 'demo')).parts.events.length, 2);
  assert.match(await noteText(page), /^Tagged Pass at 00:20\.0/);
});
