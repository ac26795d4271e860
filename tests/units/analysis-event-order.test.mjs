// Events kept in order by start as they are added one at a time.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { byStart, insertionIndex } from '../../assets/page/analysis/event-model.js';

const event = (start, end = start + 1, code = 'Goal', note = '') => ({ start, end, code, note });

test('an event goes where a sort would put it, after those equal to it', () => {
  const list = [event(1), event(3), event(3, 5), event(7)];
  for (const [added, at, why] of [
    [event(0), 0, 'before all'],
    [event(9), 4, 'after all'],
    [event(3), 2, 'after its equal'],
    [event(3, 4.5), 2, 'by end among equal starts'],
    [event(3, 5, 'Shot'), 3, 'by code among equal times'],
    [event(5), 3, 'between'],
  ]) {
    assert.equal(insertionIndex(list, added), at, why);
  }
  assert.equal(insertionIndex([], event(2)), 0, 'into an empty list');
});

test('adding one at a time in any order keeps the list as sorted', () => {
  const times = Array.from({ length: 200 }, (_, i) => (i * 7919) % 101 + (i % 3) / 10);
  const list = [];
  for (const time of times) list.splice(insertionIndex(list, event(time)), 0, event(time));
  assert.deepEqual(list, times.map((time) => event(time)).sort(byStart));
});
