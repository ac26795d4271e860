// The stored record of a source's work, the older page's local-storage work
// that moves to the store, and the reasons a save failed as the note says them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { localWork, recordParts, storeFault, workRecord } from '../../assets/page/analysis/work-record.js';

const source = { kind: 'demo', name: 'MDN Flower CC0', key: 'demo' };
const parts = { events: [], 'set-aside:events': [{ start: 5, end: 2 }], later: { kept: true } };

test('a record keeps its format, version, source and every part, those set aside and unknown ones too', () => {
  const record = workRecord(source, parts);
  assert.deepEqual(record, { format: 'orbalix-sports-work', version: 1, source, parts });
  assert.deepEqual(recordParts(record), parts);
  for (const [why, other] of [
    ['another format', { ...record, format: 'elsewhere' }],
    ['a later version', { ...record, version: 2 }],
    ['no parts', { ...record, parts: null }],
    ['a list for parts', { ...record, parts: [] }],
    ['nothing', undefined],
  ]) {
    assert.equal(recordParts(other), null, why);
  }
});

test('readable local-storage work moves with its source key; anything else stays where it is', () => {
  const record = workRecord(source, parts);
  const moving = localWork([
    ['orbalix-sports.work.demo', JSON.stringify(record)],
    ['orbalix-sports.work.https://media.example/clip.webm', JSON.stringify({ ...record, source: { ...source, key: 'x' } })],
    ['orbalix-sports.work.cut', '{"format":"orbalix-sports-work"'],
    ['orbalix-sports.work.later', JSON.stringify({ ...record, version: 2 })],
    ['orbalix-sports.theme', JSON.stringify(record)],
    ['orbalix-sports.work.none', null],
  ]);
  assert.deepEqual(moving.map(({ name, key }) => [name, key]), [
    ['orbalix-sports.work.demo', 'demo'],
    ['orbalix-sports.work.https://media.example/clip.webm', 'https://media.example/clip.webm'],
  ]);
  assert.deepEqual(moving[0].record, record);
});

test('why a save failed, in words', () => {
  for (const [error, said] of [
    [new DOMException('over', 'QuotaExceededError'), 'the browser\'s storage for this page is full'],
    [Object.assign(new Error('no IndexedDB'), { name: 'StoreUnavailable' }), /gives this page no storage here/],
    [new DOMException('private', 'InvalidStateError'), /gives this page no storage here/],
    [new DOMException('disk went away', 'UnknownError'), 'the browser could not store it (disk went away)'],
    [null, 'the browser could not store it (null)'],
  ]) {
    assert.match(storeFault(error), said instanceof RegExp ? said : new RegExp(`^${said.replace(/[()]/g, '\\$&')}$`));
  }
});
