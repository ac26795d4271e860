// Playlists of moments: the check of saved values, reordering, merging and the steps a reel plays.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { captionLines, checkPlaylists, clipFileName, framePlacement, freshName, itemFromEvent, mergePlaylists, moveItem, reelLength, reelSteps } from '../../assets/page/analysis/reel-model.js';

const item = (fields = {}) => ({ id: 'i', event: null, code: 'Shot', start: 2, end: 3, title: '', card: 2, note: '', ...fields });
const lists = (...items) => ({ version: 1, lists: [{ id: 'a', name: 'Reel', items }] });

test('saved playlists are checked for each fault a reader would trip on', () => {
  for (const [value, fault] of [
    [lists(item()), null],
    [lists(item({ event: 'e1', title: 'Card', note: 'caption' })), null],
    [null, 'not a set of playlists'],
    [{ version: 2, lists: [] }, 'playlists of version 2 are not ones this page reads'],
    [{ version: 1, lists: {} }, 'not a list of at most 200 playlists'],
    [{ version: 1, lists: [{ id: '', name: 'x', items: [] }] }, 'playlist 1: no id of its own'],
    [{ version: 1, lists: [{ id: 'a', name: 'x'.repeat(201), items: [] }] }, 'playlist 1: a name longer than 200 characters'],
    [lists(item({ end: 2 })), 'playlist 1: item 1: no range with its end after its start'],
    [lists(item({ start: -1 })), 'playlist 1: item 1: no range with its end after its start'],
    [lists(item({ start: NaN })), 'playlist 1: item 1: no range with its end after its start'],
    [lists(item({ card: 31 })), 'playlist 1: item 1: a title card not of 0.5 to 30 seconds'],
    [lists(item({ title: 5 })), 'playlist 1: item 1: a title longer than 200 characters'],
    [lists(item(), item()), 'playlist 1: item 2: no id of its own'],
    [lists(item({ event: 7 })), 'playlist 1: item 1: no id of its own'],
  ]) {
    assert.equal(checkPlaylists(value), fault, JSON.stringify(value));
  }
});

test('an item moves to any place, clamped to the ends', () => {
  for (const [from, to, order] of [[2, 0, 'cab'], [0, 2, 'bca'], [1, 1, 'abc'], [0, 9, 'bca'], [2, -1, 'cab']]) {
    assert.equal(moveItem(['a', 'b', 'c'], from, to).join(''), order, `${from} → ${to}`);
  }
});

test('a reel plays each title card before its item\'s range, and lasts their sum', () => {
  const list = { id: 'a', name: 'Reel', items: [item({ id: '1', note: ' left ' }), item({ id: '2', start: 10, end: 12.5, title: ' Then ', card: 1.5 })] };
  assert.deepEqual(reelSteps(list), [
    { kind: 'range', start: 2, end: 3, caption: 'left', item: 0 },
    { kind: 'card', text: 'Then', seconds: 1.5, item: 1 },
    { kind: 'range', start: 10, end: 12.5, caption: '', item: 1 },
  ]);
  assert.equal(reelLength(list), 5);
});

test('an event becomes an item with its range, code and note; merges add only playlists not known here', () => {
  assert.deepEqual(itemFromEvent({ id: 'e', code: 'Goal', start: 1, end: 4, note: 'top corner' }, 'x'),
    { id: 'x', event: 'e', code: 'Goal', start: 1, end: 4, title: '', card: 2, note: 'top corner' });
  const here = { version: 1, lists: [{ id: 'a', name: 'Mine', items: [] }] };
  const incoming = { version: 1, lists: [{ id: 'a', name: 'Theirs', items: [] }, { id: 'b', name: 'New', items: [] }] };
  assert.deepEqual(mergePlaylists(here, incoming).lists.map((list) => list.name), ['Mine', 'New']);
  assert.equal(freshName([{ name: 'Playlist' }, { name: 'Playlist 2' }], 'Playlist'), 'Playlist 3');
  assert.equal(clipFileName('match', { start: 61.9, end: 125 }, 'mp4'), 'replay-match-0101-0205.mp4');
});

test('a decoded frame is cut to the range, moved to the range\'s place in the reel and held for the speed', () => {
  const range = { start: 2.01, end: 3.01 };
  for (const [timestamp, duration, placed, speed = 1] of [
    [2, 0.04, { timestamp: 10, duration: 0.03 }],
    [2.04, 0.04, { timestamp: 10.03, duration: 0.04 }],
    [3, 0.04, { timestamp: 10.99, duration: 0.01 }],
    [3.01, 0.04, null],
    [1.9, 0.04, null],
    // At half speed each frame is held twice as long, from the range's place on.
    [2.04, 0.04, { timestamp: 10.06, duration: 0.08 }, 0.5],
    [3, 0.04, { timestamp: 11.98, duration: 0.02 }, 0.5],
    [2.04, 0.04, { timestamp: 10.015, duration: 0.02 }, 2],
  ]) {
    const got = framePlacement(timestamp, duration, range, 10, speed);
    assert.deepEqual(got && { timestamp: +got.timestamp.toFixed(6), duration: +got.duration.toFixed(6) }, placed, `${timestamp} at ${speed}×`);
  }
});

test('a caption breaks at spaces into at most two lines of the width, a long word is cut, and what is left ends in an ellipsis', () => {
  // Every character one unit wide.
  const width = (text) => text.length;
  for (const [text, max, lines] of [
    ['', 10, []],
    ['a header', 10, ['a header']],
    ['  a   header  ', 10, ['a header']],
    ['from the left wing', 10, ['from the', 'left wing']],
    ['abcdefghijklmn', 10, ['abcdefghij', 'klmn']],
    ['from the left wing, far post', 10, ['from the', 'left wing…']],
    ['from the left wingback', 10, ['from the', 'left…']],
    ['a b c d e', 3, ['a b', 'c…']],
  ]) {
    const made = captionLines(text, width, max);
    assert.deepEqual(made, lines, text);
    assert.ok(made.every((line) => width(line) <= max), text);
  }
});
