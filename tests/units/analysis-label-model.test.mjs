// Labels without a browser: the checks every saved or imported list of label
// groups and every event's labels pass, and a label added and taken off.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  MAX_EVENT_LABELS, MAX_GROUP_LABELS, MAX_LABEL_GROUPS, MAX_LABEL_LENGTH, checkLabelGroups, copyLabelGroups,
  eventLabelsFault, labelKeys, labelName, mergeLabelGroups, renameEventLabels, toggleLabel, typedLabels
} from '../../assets/page/analysis/label-model.js';
import { checkEvents, copyEvents } from '../../assets/page/analysis/event-model.js';

const ZONE = { name: 'Zone', labels: [{ text: 'Left', key: 'F2' }, { text: 'Centre' }, { text: 'Right', key: 'F4' }] };
const OUTCOME = { name: 'Outcome', labels: [{ text: '+', key: 'KeyY' }, { text: '−', key: 'KeyM' }] };

test('label groups are checked whole, the first fault named', () => {
  const many = (n, make) => Array.from({ length: n }, (_, i) => make(i));
  for (const [value, fault] of [
    [[ZONE, OUTCOME], null],
    [[], null],
    [[{ name: '', labels: [{ text: 'Free' }] }], null],
    [{}, 'a list of label groups was expected'],
    [many(MAX_LABEL_GROUPS + 1, (i) => ({ name: 'G' + i, labels: [] })), `at most ${MAX_LABEL_GROUPS} label groups`],
    [[ZONE, { name: 'Zone', labels: [] }], 'group 2: Zone is there twice'],
    [[{ name: 'x'.repeat(MAX_LABEL_LENGTH + 1), labels: [] }], `group 1: a name of 0 to ${MAX_LABEL_LENGTH} characters was expected`],
    [[{ name: 'Zone' }], 'group 1: a name and a list of labels were expected'],
    [[{ name: 'P', labels: many(MAX_GROUP_LABELS + 1, (i) => ({ text: String(i) })) }], `group 1: at most ${MAX_GROUP_LABELS} labels`],
    [[{ name: 'P', labels: [{ text: ' ' }] }], `group 1: label 1: a text of 1 to ${MAX_LABEL_LENGTH} characters was expected`],
    [[{ name: 'P', labels: [{ text: '7' }, { text: '7' }] }], 'group 1: label 2: 7 is there twice'],
    [[{ name: 'P', labels: [{ text: '7', key: 'Space' }] }], 'group 1: label 1: a key like KeyQ, Digit1 or F2 was expected'],
    [[ZONE, { name: 'P', labels: [{ text: '7', key: 'F4' }] }], 'group 2: label 1: its key F4 adds Zone: Right already'],
  ]) {
    assert.equal(checkLabelGroups(value), fault, JSON.stringify(value).slice(0, 80));
  }
});

test('a copy gives every label a key, none where it had none', () => {
  assert.deepEqual(copyLabelGroups([OUTCOME, { name: 'Zone', labels: [{ text: 'Left' }] }]),
    [OUTCOME, { name: 'Zone', labels: [{ text: 'Left', key: '' }] }]);
  assert.deepEqual([...labelKeys([ZONE, OUTCOME])], [['F2', { group: 'Zone', text: 'Left' }], ['F4', { group: 'Zone', text: 'Right' }],
    ['KeyY', { group: 'Outcome', text: '+' }], ['KeyM', { group: 'Outcome', text: '−' }]]);
});

test('an event\'s labels are a list of group and text, each once', () => {
  const event = (labels) => ({ start: 1, end: 2, code: 'Goal', note: '', labels });
  for (const [labels, fault] of [
    [[{ group: 'Zone', text: 'Left' }, { group: '', text: 'Left' }], null],
    [[], null],
    ['Left', 'event 1: the labels must be a list'],
    [[{ group: 'Zone', text: 'Left' }, { group: 'Zone', text: 'Left' }], 'event 1: the label Zone: Left is there twice'],
    [[{ text: 'Left' }], `event 1: a label group of 0 to ${MAX_LABEL_LENGTH} characters was expected`],
    [[{ group: 'Zone', text: '' }], `event 1: a label text of 1 to ${MAX_LABEL_LENGTH} characters was expected`],
    [Array.from({ length: MAX_EVENT_LABELS + 1 }, (_, i) => ({ group: '', text: String(i) })), `event 1: at most ${MAX_EVENT_LABELS} labels`],
  ]) {
    assert.equal(checkEvents([event(labels)]), fault, JSON.stringify(labels).slice(0, 60));
  }
  assert.equal(eventLabelsFault([{ group: 'Zone', text: 'Left' }]), null);
  // Events without labels are copied as they were; those with them keep them, in order.
  const labelled = event([{ group: 'Zone', text: 'Right' }, { group: 'Outcome', text: '+' }]);
  const copied = copyEvents([event(undefined), event([]), labelled]).map(({ id, created, changed, ...held }) => held)
    .sort((a, b) => (a.labels?.length ?? 0) - (b.labels?.length ?? 0));
  assert.deepEqual(copied, [{ start: 1, end: 2, code: 'Goal', note: '' }, { start: 1, end: 2, code: 'Goal', note: '' }, labelled]);
});

test('a label is added at the end, or taken off where the event has it already', () => {
  const left = { group: 'Zone', text: 'Left' };
  const plus = { group: 'Outcome', text: '+' };
  assert.deepEqual(toggleLabel([left], plus), { labels: [left, plus], added: true });
  assert.deepEqual(toggleLabel([left, plus], left), { labels: [plus], added: false });
  assert.deepEqual(toggleLabel([], { group: '', text: 'Left' }), { labels: [{ group: '', text: 'Left' }], added: true });
  assert.equal(labelName(left), 'Zone: Left');
  assert.equal(labelName({ group: '', text: 'Left' }), 'Left');
});

test('a merge adds the groups and labels a file has and these lack, a key taken here coming without it', () => {
  const incoming = [{ name: 'Zone', labels: [{ text: 'Left', key: 'KeyG' }, { text: 'Wing', key: 'F2' }] }, { name: 'Player', labels: [{ text: '7', key: 'KeyG' }] }];
  assert.deepEqual(mergeLabelGroups([ZONE], incoming), [
    { name: 'Zone', labels: [{ text: 'Left', key: 'F2' }, { text: 'Centre', key: '' }, { text: 'Right', key: 'F4' }, { text: 'Wing', key: '' }] },
    { name: 'Player', labels: [{ text: '7', key: 'KeyG' }] },
  ]);
  assert.deepEqual(mergeLabelGroups([], []), []);
});

test('labels typed as a list or a range of numbers are each one label, once', () => {
  for (const [typed, texts] of [
    ['Left, Centre, Right', ['Left', 'Centre', 'Right']],
    ['1-3', ['1', '2', '3']],
    ['1–3, GK, 2', ['1', '2', '3', 'GK']],
    [' , ', []],
    ['5-1', ['5-1']],
    ['1-1000', ['1-1000']],
    ['+, −', ['+', '−']],
  ]) {
    assert.deepEqual(typedLabels(typed), texts, typed);
  }
});

test('a group or label renamed renames it on the events, each label still once', () => {
  const left = { group: 'Zone', text: 'Left' };
  const wing = { group: 'Zone', text: 'Wing' };
  const plain = { start: 1, end: 2, code: 'Goal', note: '' };
  const list = [plain, { ...plain, labels: [left, { group: 'Outcome', text: '+' }] }, { ...plain, labels: [wing, left] }];
  const rename = (label) => (label.group === 'Zone' && label.text === 'Left' ? wing : label);
  const renamed = renameEventLabels(list, rename);
  assert.deepEqual(renamed, [plain, { ...plain, labels: [wing, { group: 'Outcome', text: '+' }] }, { ...plain, labels: [wing] }]);
  const untouched = { ...plain, labels: [wing] };
  assert.equal(renameEventLabels([untouched], rename)[0], untouched, 'an event the rename leaves alone stays the same');
});
