// What a tagged event is, without a browser: the range a tag spans, the
// times as the list shows them, merging, telling lists apart and the checks
// every saved or imported list of events passes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  MAX_EVENTS, MAX_NOTE_LENGTH, checkEvents, copyEvents, eventChanges, eventTime, mergeEvents, tagRange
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

test('a copy keeps the four fields alone, by start, then end, code and note', () => {
  const list = [{ ...event(5, 6), id: 1 }, event(1, 3, 'Shot'), event(1, 2, 'Shot', 'b'), event(1, 2, 'Shot', 'a'), event(1, 2, 'Foul')];
  assert.deepEqual(copyEvents(list), [event(1, 2, 'Foul'), event(1, 2, 'Shot', 'a'), event(1, 2, 'Shot', 'b'), event(1, 3, 'Shot'), event(5, 6)]);
  assert.equal(list[0].id, 1, 'the list copied is left as it was');
});

test('a merge adds what is not here yet, the very same event once, in order', () => {
  const current = [event(10, 12), event(1, 2)];
  const incoming = [event(1, 2), event(1, 2, 'Goal', 'again'), event(5, 6, 'Shot'), event(5, 6, 'Shot'), event(10, 12.001)];
  assert.deepEqual(mergeEvents(current, incoming),
    [event(1, 2), event(1, 2, 'Goal', 'again'), event(5, 6, 'Shot'), event(10, 12), event(10, 12.001)]);
  assert.deepEqual(current, [event(10, 12), event(1, 2)], 'neither list is changed');
  assert.deepEqual(mergeEvents([], []), []);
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
  ]) {
    assert.equal(checkEvents(value), fault, JSON.stringify(value)?.slice(0, 80));
  }
});
