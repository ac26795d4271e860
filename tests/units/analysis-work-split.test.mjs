// The work stored in pieces: a list in runs whose bounds an added or removed
// item does not move, a save that writes only the pieces it changed, and the
// parts put together again as they were.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { joinWork, listRuns, splitWork } from '../../assets/page/analysis/work-split.js';

const event = (i) => ({ id: `event-${i}`, start: i, end: i + 2, code: 'Pass', note: i % 3 ? '' : `note ${i}` });
const match = Array.from({ length: 10000 }, (_, i) => event(i));
const parts = { events: match, codes: [{ name: 'Pass', key: 'Digit1' }], loop: { start: 3, end: 9 }, drawings: { version: 2, drawings: [] } };

// What a store holding the pieces would give back, and the save that wrote them.
function stored(split) {
  const pieces = new Map(split.put.map(({ part, id, value }) => [`${part}/${id}`, structuredClone(value)]));
  return { split, pieces, piece: (part, id) => pieces.get(`${part}/${id}`) };
}

function saveOver(before, next, stamp) {
  const split = splitWork(next, before.split.memo, (n) => `${stamp}.${n}`);
  const pieces = new Map(before.pieces);
  for (const { part, id } of split.drop) pieces.delete(`${part}/${id}`);
  for (const { part, id, value } of split.put) pieces.set(`${part}/${id}`, structuredClone(value));
  return { split, pieces, piece: (part, id) => pieces.get(`${part}/${id}`) };
}

test('a list is stored in runs that cover it in order, none longer than the most, items with no id in even runs', () => {
  for (const [name, list] of [['events', match], ['no ids', Array.from({ length: 1000 }, (_, i) => [i])], ['one', [event(1)]], ['none', []]]) {
    const runs = listRuns(list);
    assert.deepEqual(runs.flatMap(([start, end]) => Array.from({ length: end - start }, (_, i) => start + i)), list.map((_, i) => i), name);
    assert.ok(runs.every(([start, end]) => end - start <= 512), name);
  }
  assert.ok(listRuns(match).length > 20, 'a match is many runs');
});

test('the parts come back from their pieces as they were, whole or saved over', () => {
  const first = stored(splitWork(parts, null, (n) => `a.${n}`));
  assert.deepEqual(joinWork(first.split.layout, first.piece).parts, parts);
  const texts = (memo) => Object.fromEntries(Object.entries(memo).map(([part, { ids, texts }]) => [part, { ids, texts }]));
  assert.deepEqual(texts(joinWork(first.split.layout, first.piece).memo), texts(first.split.memo));
  const next = { ...parts, events: [...match.slice(0, 5000), event(20000), ...match.slice(5001)], loop: undefined };
  const second = saveOver(first, next, 'b');
  const { loop, ...kept } = next;
  assert.equal(loop, undefined);
  assert.deepEqual(joinWork(second.split.layout, second.piece).parts, kept);
  assert.equal(second.pieces.size, Object.values(second.split.layout).reduce((n, { ids }) => n + ids.length, 0), 'nothing is left over');
});

test('a change writes only the pieces it touched', () => {
  const first = stored(splitWork(parts, null, (n) => `a.${n}`));
  const written = (next) => {
    const { put, drop } = saveOver(first, next, 'b').split;
    return { put: put.map(({ part, value }) => [part, Array.isArray(value) ? value.length : 1]), drop: drop.map(({ part }) => part) };
  };
  const inMiddle = [...match.slice(0, 4000), { ...event(4000), id: 'tagged now', start: 4000.5 }, ...match.slice(4000)];
  for (const [name, next, touched] of [
    ['nothing', parts, []],
    ['a tag among 10,000 events', { ...parts, events: inMiddle }, ['events']],
    ['an edit', { ...parts, events: match.map((e, i) => (i === 7000 ? { ...e, note: 'edited' } : e)) }, ['events']],
    ['a deletion', { ...parts, events: match.filter((_, i) => i !== 3) }, ['events']],
    ['the loop', { ...parts, loop: { start: 1, end: 2 } }, ['loop']],
  ]) {
    const { put, drop } = written(next);
    assert.deepEqual([...new Set(put.map(([part]) => part))], touched, name);
    assert.ok(put.every(([, length]) => length <= 512), name);
    assert.ok(put.length <= 2 && drop.length <= 2, name);
  }
});

test('what was not known to be stored is written whole, and a part gone is dropped', () => {
  const fresh = splitWork(parts, null, (n) => `a.${n}`);
  assert.equal(fresh.drop.length, 0);
  assert.equal(fresh.put.filter(({ part }) => part === 'events').flatMap(({ value }) => value).length, 10000);
  const { codes, ...fewer } = parts;
  assert.ok(codes);
  const gone = splitWork(fewer, fresh.memo, (n) => `b.${n}`);
  assert.deepEqual(gone.put, []);
  assert.deepEqual(gone.drop, fresh.memo.codes.ids.map((id) => ({ part: 'codes', id })));
});

test('a piece missing from the store is said, not read as empty', () => {
  const first = stored(splitWork(parts, null, (n) => `a.${n}`));
  first.pieces.delete(`events/${first.split.layout.events.ids[3]}`);
  assert.throws(() => joinWork(first.split.layout, first.piece), /a piece of the saved events is missing/);
});

test('a run of frozen items, the very ones stored, is known unchanged; a changed item, frozen or not, is seen', () => {
  const frozen = match.map((event) => Object.freeze({ ...event }));
  const first = stored(splitWork({ events: frozen }, null, (n) => `a.${n}`));
  const stringify = JSON.stringify;
  let written = 0;
  JSON.stringify = (...args) => { written += 1; return stringify(...args); };
  try {
    const again = splitWork({ events: frozen.slice() }, first.split.memo, (n) => `b.${n}`);
    assert.deepEqual([again.put, again.drop, written], [[], [], 0], 'nothing is written out again');
    // An item changed in place, where it could be, is a change.
    const loose = match.map((event) => ({ ...event }));
    const looseFirst = splitWork({ events: loose }, null, (n) => `c.${n}`);
    loose[9000].note = 'changed in place';
    const seen = splitWork({ events: loose }, looseFirst.memo, (n) => `d.${n}`);
    assert.equal(seen.put.length, 1);
    assert.ok(seen.put[0].value.some((event) => event.note === 'changed in place'));
  } finally {
    JSON.stringify = stringify;
  }
  const edited = frozen.map((event, i) => (i === 5000 ? Object.freeze({ ...event, note: 'edited' }) : event));
  const next = splitWork({ events: edited }, first.split.memo, (n) => `e.${n}`);
  assert.equal(next.put.length, 1);
  assert.equal(next.drop.length, 1);
  assert.deepEqual(joinWork(next.layout, (part, id) => next.put.find((p) => p.id === id)?.value ?? first.piece(part, id)).parts.events, edited);
});
