// The stored record of a source's work, the older page's local-storage work
// that moves to the store, the reasons a save failed as the note says them,
// and the summaries by which saved work is listed and a renamed file's found.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { copiesOf, fileFingerprint, localWork, newestFirst, recordParts, storeFault, workRecord, workSummary } from '../../assets/page/analysis/work-record.js';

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

const fileRecord = (name, size, length, events) => {
  const key = `file:${name}:${size}:${length.toFixed(2)}`;
  return [key, workRecord({ kind: 'file', name, key }, { events: Array.from({ length: events }, () => ({})) })];
};

test('a summary tells a source\'s name, length, events and drawings, and a file\'s size, from the facts or else its key', () => {
  const [key, record] = fileRecord('match.webm', 98450, 40.02, 3);
  assert.deepEqual(workSummary(key, record, { length: 40.0166, size: 98450, fingerprint: 'ab' }, 7), {
    source: { kind: 'file', name: 'match.webm', key }, length: 40.0166, events: 3, drawings: 0, changed: 7, size: 98450, fingerprint: 'ab',
  });
  // Saved before the facts were kept: the key still holds size and length.
  assert.deepEqual(workSummary(key, record), {
    source: { kind: 'file', name: 'match.webm', key }, length: 40.02, events: 3, drawings: 0, changed: null, size: 98450, fingerprint: null,
  });
  assert.deepEqual(workSummary('demo', workRecord(source, { drawings: [{}] }), { length: 12.5 }, 1),
    { source, length: 12.5, events: 0, drawings: 1, changed: 1 });
});

test('the saved work lists newest first, that of unknown age last', () => {
  const at = (name, changed) => ({ source: { kind: 'demo', name, key: name }, changed });
  assert.deepEqual(newestFirst([at('a', null), at('b', 5), at('c', 9)]).map((s) => s.source.name), ['c', 'b', 'a']);
});

test('a renamed copy finds the work of a file of its size, length and fingerprint, none of another\'s', () => {
  const summary = (name, size, length, events, fingerprint) => {
    const [key, record] = fileRecord(name, size, length, events);
    return workSummary(key, record, { length, size, fingerprint }, events);
  };
  const saved = [
    summary('match.webm', 1000, 40, 3, 'f1'),
    summary('older.webm', 1000, 40, 2, null),
    summary('other.webm', 1000, 40, 4, 'f2'),
    summary('longer.webm', 1000, 41, 5, 'f1'),
    summary('larger.webm', 1001, 40, 6, 'f1'),
    summary('empty.webm', 1000, 40, 0, 'f1'),
  ];
  const found = (key, facts) => copiesOf(saved, key, facts).map((s) => s.source.name);
  assert.deepEqual(found('file:copy.webm:1000:40.00', { size: 1000, length: 40.001, fingerprint: 'f1' }), ['match.webm', 'older.webm']);
  // Where this file's fingerprint cannot be reckoned, size and length alone.
  assert.deepEqual(found('file:copy.webm:1000:40.00', { size: 1000, length: 40, fingerprint: null }), ['other.webm', 'match.webm', 'older.webm']);
  // A file's own work is not a copy's.
  assert.deepEqual(found(saved[0].source.key, { size: 1000, length: 40, fingerprint: 'f1' }), ['older.webm']);
});

test('a fingerprint reads the first and last megabyte, so a change between them goes unseen and one in them does not', async () => {
  const big = new Uint8Array(3 << 20);
  const changed = (at) => {
    const copy = big.slice();
    copy[at] = 1;
    return fileFingerprint(new Blob([copy]));
  };
  const same = await fileFingerprint(new Blob([big]));
  assert.match(same, /^[0-9a-f]{64}$/);
  assert.equal(await changed(3 << 19), same);
  assert.notEqual(await changed(10), same);
  assert.notEqual(await changed((3 << 20) - 10), same);
  assert.notEqual(await fileFingerprint(new Blob([big.slice(0, 1000)])), await fileFingerprint(new Blob([big.slice(0, 1001)])));
});
