// Which events the list shows and in what order, without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { NO_FILTER, filterEvents, filterSummary, sortEvents } from '../../assets/page/analysis/event-query.js';

const L = (group, text) => ({ group, text });
const key = (group, text) => group + '\n' + text;
const EVENTS = [
  { start: 1, end: 3, code: 'Shot', note: 'Far post', labels: [L('Zone', 'Left'), L('Outcome', '+')] },
  { start: 2, end: 9, code: 'Pass', note: '', labels: [L('Zone', 'Right')] },
  { start: 4, end: 5, code: 'Shot', note: 'over the bar', labels: [L('Zone', 'Right'), L('Outcome', '−')] },
  { start: 6, end: 8, code: 'Gone', note: 'far out' },
  { start: 7, end: 9, code: 'Goal', note: '' },
];
const starts = (list) => list.map((event) => event.start);

test('the filter lets through a chosen code, one chosen label of each group, and notes holding the search', () => {
  for (const [filter, shown, why] of [
    [{}, [1, 2, 4, 6, 7], 'no filter'],
    [{ codes: ['Shot', 'Goal'] }, [1, 4, 7], 'either code'],
    [{ labels: [key('Zone', 'Right')] }, [2, 4], 'a label'],
    [{ labels: [key('Zone', 'Right'), key('Zone', 'Left')] }, [1, 2, 4], 'either label of one group'],
    [{ labels: [key('Zone', 'Right'), key('Outcome', '−')] }, [4], 'a label of each group'],
    [{ codes: ['Pass'], labels: [key('Outcome', '+')] }, [], 'a code and a label it never has'],
    [{ codes: ['Shot'], labels: [key('Zone', 'Left')] }, [1], 'a code and a label'],
    [{ search: ' FAR ' }, [1, 6], 'the search, letter case aside'],
    [{ codes: ['Shot'], search: 'bar' }, [4], 'a code and the search'],
  ]) {
    assert.deepEqual(starts(filterEvents(EVENTS, { ...NO_FILTER, ...filter })), shown, why);
  }
});

test('the list sorts by time, by code in the code window\'s order, or longest first, each then by time', () => {
  const order = ['Goal', 'Shot', 'Pass'];
  assert.deepEqual(starts(sortEvents(EVENTS, 'time', order)), [1, 2, 4, 6, 7]);
  assert.deepEqual(starts(sortEvents(EVENTS, 'code', order)), [7, 1, 4, 2, 6]);
  assert.deepEqual(starts(sortEvents(EVENTS, 'duration', order)), [2, 1, 6, 7, 4]);
});

test('the list says what it shows', () => {
  for (const [filter, said] of [
    [{}, 'All codes'],
    [{ codes: ['Shot'] }, 'Shot only'],
    [{ codes: ['Shot', 'Goal'], labels: [key('Zone', 'Left'), key('', 'Free')], search: 'far' }, 'Shot, Goal · Zone: Left, Free · “far”'],
  ]) {
    assert.equal(filterSummary({ ...NO_FILTER, ...filter }), said);
  }
});
