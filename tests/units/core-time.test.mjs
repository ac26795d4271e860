// Times as the page shows and takes them: the clock's MM:SS, the workspace
// clock's MM:SS.mmm, and a time typed into an event's row.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { clockTime, parseTime, preciseTime } from '../../assets/page/core/time.js';
import { retimed } from '../../assets/page/analysis/event-model.js';

test('the precise clock shows MM:SS.mmm, milliseconds cut, minutes past an hour', () => {
  for (const [seconds, shown] of [[0, '00:00.000'], [0.0416667, '00:00.041'], [10.123, '00:10.123'],
    [59.9999, '00:59.999'], [83.5, '01:23.500'], [5400, '90:00.000'], [-0.01, '00:00.000']]) {
    assert.equal(preciseTime(seconds), shown, String(seconds));
  }
  assert.equal(clockTime(83.5), '01:23', 'the play clock keeps its whole seconds');
});

test('a typed time is seconds or [H:]MM:SS with a fraction, to the millisecond', () => {
  for (const [text, seconds] of [['83', 83], ['83.5', 83.5], [' 1:23.5 ', 83.5], ['01:23.456', 83.456],
    ['90:00', 5400], ['1:02:03.004', 3723.004], ['.25', 0.25], ['12,5', 12.5], ['0.0004', 0], ['7.', 7], [preciseTime(61.061), 61.061]]) {
    assert.deepEqual(parseTime(text), { seconds }, text);
  }
});

test('a typed time that is none says why', () => {
  for (const [text, fault] of [
    ['', 'no time was given'],
    ['   ', 'no time was given'],
    ['-3', 'a time cannot be negative'],
    ['1:75', 'the seconds must be under 60'],
    ['1:60:00', 'the minutes must be under 60'],
    ['abc', '"abc" is not a time: write MM:SS.mmm or seconds'],
    ['1:2:3:4', '"1:2:3:4" is not a time: write MM:SS.mmm or seconds'],
    ['1e3', '"1e3" is not a time: write MM:SS.mmm or seconds'],
  ]) {
    assert.deepEqual(parseTime(text), { fault }, text);
  }
});

test('an edge typed anew moves alone, and never past the other edge or the clip\'s end', () => {
  const event = { start: 10, end: 14 };
  for (const [edge, text, length, result] of [
    ['start', '00:08.250', 40, { start: 8.25, end: 14 }],
    ['end', '20', 40, { start: 10, end: 20 }],
    ['start', '14', 40, { start: 14, end: 14 }],
    ['end', '40', 40, { start: 10, end: 40 }],
    ['end', '99', 0, { start: 10, end: 99 }],
    ['start', '00:15.000', 40, { fault: 'the start would come after the end, 00:14.000' }],
    ['end', '9.999', 40, { fault: 'the end would come before the start, 00:10.000' }],
    ['end', '40.001', 40, { fault: 'the clip ends at 00:40.000' }],
    ['start', 'soon', 40, { fault: '"soon" is not a time: write MM:SS.mmm or seconds' }],
  ]) {
    assert.deepEqual(retimed(event, edge, text, length), result, `${edge} ${text}`);
  }
});
