// What a tagged event is, without a browser: the range a tag spans, the
// times as the list shows them, merging, telling lists apart and the checks
// every saved or imported list of events passes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  latestAt,
  MAX_EVENTS, MAX_NOTE_LENGTH, UNKNOWN_TIME, checkEvents, copyEvents, derivedId, eventChanges, eventTime, mergeEvents, sameEvent, tagRange
} from '../../assets/page/analysis/event-model.js';
import { MAX_NAME_LENGTH } from '../../assets/page/analysis/code-model.js';

const CODE = { lead: 5, lag: 3 };
const event = (start, end, code = 'Goal', note = '') => ({ start, end, code, note });

test('a tag spans the code\'s lead before the moment and its lag after, kept within the clip', () => {
  for (const [time, code, length, range, why] of [
    [12, CODE, 40, { start: 7, end: 15 }, 'inside the clip'],
    [1, CODE, 40, { start: 0, end: 4 }, 'the lead cut at the start'],
    [39, CODE, 40, { start: 34, end: 40 }, 'the lag cut at the end'],
    [2, { lead: 5, lag: 50 }, 6, { start: 0, end: 6 }, 'cut at both ends'],
    [10, CODE, 12.3456, { start: 5, end: 12.345 }, 'the end is the clip\'s last whole millisecond'],
    [12.3456, CODE, 40, { start: 7.346, end: 15.346 }, 'times to the millisecond'],
    [20, { lead: 0, lag: 0 }, 40, { start: 20, end: 20 }, 'no lead or lag'],
    [12.3456, { lead: 0, lag: 3 }, 12.3456, { start: 12.345, end: 12.345 }, 'at the very end, never ending before it starts'],
  ]) {
    assert.deepEqual(tagRange(time, code, length), range, why);
  }
});

test('times show as mm:ss.t, tenths cut rather than rounded, minutes past an hour', () => {
  for (const [seconds, shown] of [[0, '00:00.0'], [0.3, '00:00.3'], [12.3, '00:12.3'], [59.99, '00:59.9'],
    [61.25, '01:01.2'], [3600, '60:00.0'], [6000.5, '100:00.5']]) {
    assert.equal(eventTime(seconds), shown, String(seconds));
  }
});

// What the user sees of an event, without its id and times.
const held = (list) => list.map(({ id, created, changed, ...rest }) => rest);
const plain = (list) => list;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

test('a copy is by start, then end, code and note, every event with an id, labels and times', () => {
  const label = { group: 'Zone', text: 'Left', extra: 1 };
  const noLabels = { ...event(7, 8), labels: [] };
  const list = [{ ...event(5, 6), labels: [label], id: 'a', created: '2026-05-01T10:00:00+02:00' },
    event(1, 3, 'Shot'), event(1, 2, 'Shot', 'b'), event(1, 2, 'Shot', 'a'), event(1, 2, 'Foul'), noLabels];
  const copy = copyEvents(list);
  assert.deepEqual(held(copy), [...plain([event(1, 2, 'Foul'), event(1, 2, 'Shot', 'a'), event(1, 2, 'Shot', 'b'), event(1, 3, 'Shot')]),
    { ...event(5, 6), labels: [{ group: 'Zone', text: 'Left' }] }, event(7, 8)], 'no labels, no field');
  assert.deepEqual(copy[4], { id: 'a', ...event(5, 6), labels: [{ group: 'Zone', text: 'Left' }],
    created: '2026-05-01T08:00:00.000Z', changed: '2026-05-01T08:00:00.000Z' }, 'times in UTC, changed as created where not given');
  assert.ok(copy.slice(0, 4).every((e) => UUID.test(e.id) && e.created === UNKNOWN_TIME && e.changed === UNKNOWN_TIME), 'ids made, times unknown');
  assert.equal(new Set(copy.map((e) => e.id)).size, copy.length);
  assert.deepEqual(list[0].labels[0], label, 'the list copied is left as it was');
});

test('an event without an id gets the same one however often it is read, alike events told apart', () => {
  const list = [event(1, 2), event(1, 2), event(3, 4)];
  const once = copyEvents(list).map((e) => e.id);
  assert.deepEqual(copyEvents(list.slice().reverse()).map((e) => e.id), once, 'read again, in another order');
  assert.notEqual(once[0], once[1], 'two alike');
  assert.deepEqual(once.slice(0, 2).sort(), [derivedId(event(1, 2)), derivedId(event(1, 2), 1)].sort());
  assert.notEqual(derivedId(event(1, 2)), derivedId({ ...event(1, 2), labels: [{ group: '', text: 'x' }] }), 'labels count');
  assert.ok(sameEvent(copyEvents(list)[0], event(1, 2)), 'the same whatever the id');
  assert.ok(!sameEvent(event(1, 2), { ...event(1, 2), labels: [{ group: 'Zone', text: 'Left' }] }));
});

test('a merge adds what is not here yet, the very same event once, in order', () => {
  const current = [event(10, 12), event(1, 2)];
  const incoming = [event(1, 2), event(1, 2, 'Goal', 'again'), event(5, 6, 'Shot'), event(5, 6, 'Shot'), event(10, 12.001)];
  assert.deepEqual(held(mergeEvents(current, incoming)),
    plain([event(1, 2), event(1, 2, 'Goal', 'again'), event(5, 6, 'Shot'), event(10, 12), event(10, 12.001)]));
  assert.deepEqual(current, [event(10, 12), event(1, 2)], 'neither list is changed');
  assert.deepEqual(mergeEvents([], []), []);
});

test('a merge unions two analysts\' events by id, the one changed later kept', () => {
  const at = (id, note, changed, start = 1) => ({ id, ...event(start, start + 1, 'Goal', note), created: '2026-05-01T10:00:00.000Z', changed });
  const ours = [at('a', 'ours', '2026-05-01T10:05:00.000Z'), at('b', 'ours', '2026-05-01T10:09:00.000Z'), at('c', '', '2026-05-01T10:00:00.000Z', 7)];
  const theirs = [at('a', 'theirs', '2026-05-01T10:06:00.000Z', 2), at('b', 'theirs', '2026-05-01T10:08:00.000Z'),
    at('c', '', '2026-05-01T10:00:00.000Z', 7), at('d', '', '2026-05-01T10:00:00.000Z', 9), event(7, 8), event(5, 6)];
  const merged = mergeEvents(ours, theirs);
  assert.deepEqual(merged.map((e) => [e.id, e.start, e.note]),
    [['b', 1, 'ours'], ['a', 2, 'theirs'], [copyEvents([event(5, 6)])[0].id, 5, ''], ['c', 7, ''], ['d', 9, '']],
    'a and b each as last changed, c once, d added, the file\'s event without an id that is here already skipped');
  const same = (at('a', 'tie', '2026-05-01T10:05:00.000Z'));
  assert.equal(mergeEvents(ours, [same]).find((e) => e.id === 'a').note, 'ours', 'changed at the same time: ours stays');
});

test('two lists differ by the events one has and the other not, the same event twice counted twice', () => {
  const a = event(1, 2);
  const b = event(3, 4, 'Shot');
  const c = event(3, 4, 'Shot', 'note');
  for (const [before, after, added, removed, why] of [
    [[a], [a, b], [b], [], 'one tagged'],
    [[a, b], [a], [], [b], 'one deleted'],
    [[a, b], [a, c], [c], [b], 'a note edited'],
    [[a, a, b], [a, b], [], [a], 'one of two alike deleted'],
    [[a], [a, a], [a], [], 'one alike added'],
    [[a, b], [b, a], [], [], 'the same events'],
    [[], [], [], [], 'nothing'],
  ]) {
    assert.deepEqual(eventChanges(before, after), { added, removed }, why);
  }
});

test('a saved or imported list of events passes its checks, or its first fault is named exactly', () => {
  const long = (n) => 'x'.repeat(n);
  const fine = event(1, 2);
  const many = (n) => Array.from({ length: n }, (_, i) => event(i, i + 1));
  for (const [value, fault] of [
    [[], null],
    [[fine, event(0, 0, 'Shot', 'a, "b"\nc')], null],
    [[event(1, 1, long(MAX_NAME_LENGTH), long(MAX_NOTE_LENGTH))], null],
    [many(MAX_EVENTS), null],
    [many(MAX_EVENTS + 1), 'at most 10000 events'],
    [undefined, 'a list of events was expected'],
    [{ 0: fine, length: 1 }, 'a list of events was expected'],
    ['start,end,code,note', 'a list of events was expected'],
    [[null], 'event 1: not an event'],
    [[fine, 'Goal'], 'event 2: not an event'],
    [[{ ...fine, start: -0.001 }], 'event 1: start is not a time in seconds'],
    [[{ ...fine, start: '1' }], 'event 1: start is not a time in seconds'],
    [[{ ...fine, end: NaN }], 'event 1: end is not a time in seconds'],
    [[{ ...fine, end: Infinity }], 'event 1: end is not a time in seconds'],
    [[{ code: 'Goal', note: '' }], 'event 1: start is not a time in seconds'],
    [[fine, event(2, 1.999)], 'event 2: end before start'],
    [[{ ...fine, code: '' }], 'event 1: no code'],
    [[{ ...fine, code: ' \t' }], 'event 1: no code'],
    [[{ ...fine, code: 7 }], 'event 1: no code'],
    [[{ ...fine, code: long(MAX_NAME_LENGTH + 1) }], 'event 1: no code'],
    [[{ ...fine, note: long(MAX_NOTE_LENGTH + 1) }], 'event 1: the note must be text of at most 2000 characters'],
    [[{ start: 1, end: 2, code: 'Goal' }], 'event 1: the note must be text of at most 2000 characters'],
    [[{ ...fine, id: 'x', labels: [{ group: '', text: 'Left' }, { group: 'Zone', text: 'Left' }], created: '2026-05-01T10:00:00Z', changed: '2026-05-01T12:00:00.5+02:00' }], null],
    [[{ ...fine, id: 'x' }, { ...fine, id: 'y' }, { ...fine, id: 'x' }], 'event 3: the id of event 1 again'],
    [[{ ...fine, id: '' }], 'event 1: the id must be text of 1 to 64 characters'],
    [[{ ...fine, id: 7 }], 'event 1: the id must be text of 1 to 64 characters'],
    [[{ ...fine, created: '1 May 2026' }], 'event 1: created is not a date and time (ISO 8601)'],
    [[{ ...fine, changed: '2026-13-45T10:00:00Z' }], 'event 1: changed is not a date and time (ISO 8601)'],
    [[{ ...fine, labels: [{ group: 'Zone', text: 'Left' }, { group: 'Zone', text: 'Left' }] }], 'event 1: the label Zone: Left is there twice'],
  ]) {
    assert.equal(checkEvents(value), fault, JSON.stringify(value)?.slice(0, 80));
  }
});

test('the event under a moment is the last begun of those that hold it, as a search of every one finds', () => {
  // Long and short events, overlapping, some sharing a start.
  const list = [[0, 2], [1, 30], [3, 4], [3, 5], [10, 12], [11, 11.5], [40, 41]]
    .map(([start, end], i) => ({ start, end, code: 'C', note: String(i) }));
  for (const time of [-1, 0, 0.5, 2, 2.5, 3, 4.5, 11.2, 12, 20, 30, 35, 40.5, 41, 99]) {
    assert.equal(latestAt(list, time), list.findLast((e) => e.start <= time && time <= e.end) ?? null, `at ${time} s`);
  }
  assert.equal(latestAt([], 5), null);
});
