// What the codes are, without a browser: the codes a tag list names, and how
// a file's codes come in among those in force, making room or naming what
// finds none.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MAX_CODES, bringCodes, checkCodes, copyCodes, defaultCodes, hotkeyFault, keysApart, namedCodes, pressStartStop } from '../../assets/page/analysis/code-model.js';

const DEFAULTS = defaultCodes();
const NAMES = DEFAULTS.map((code) => code.name);
const code = (name, colour = '#123456') => ({ name, colour, lead: 1, lag: 2, key: '', mode: 'instant' });
const names = (list) => list.map((one) => one.name);
const renamed = (from, to) => NAMES.map((name) => (name === from ? to : name));

test('a tag list names the codes in force first, in their order and with their settings, then the others coloured anew', () => {
  const named = namedCodes([{ code: 'Shot' }, { code: 'Big chance' }, { code: 'Goal' }, { code: 'Shot' }, { code: 'Cross' }], DEFAULTS);
  assert.deepEqual(named.slice(0, 2), DEFAULTS.slice(0, 2));
  // The first colours of the defaults, and the first digits, that the list has not taken.
  assert.deepEqual(named.slice(2), [
    { name: 'Big chance', colour: '#ffff33', lead: 5, lag: 3, key: 'Digit3', mode: 'instant' },
    { name: 'Cross', colour: '#2b9e5b', lead: 5, lag: 3, key: 'Digit4', mode: 'instant' },
  ]);
  assert.deepEqual(namedCodes([], DEFAULTS), []);
});

// The codes in force run to the limit: fillers, all with events, then the nine defaults.
const FILLERS = Array.from({ length: MAX_CODES - DEFAULTS.length }, (_, i) => code('Extra ' + (i + 1)));
const FILL = names(FILLERS);
const FULL = [...FILLERS, ...DEFAULTS];
const BRINGS = [
  {
    why: 'a code with events takes the place of the last code here without events',
    current: FULL, incoming: [DEFAULTS[0], code('Big chance')], used: ['Goal', 'Big chance'],
    codes: [...FILL, ...renamed('Note', 'Big chance')], room: [['Note', 'Big chance']], left: [],
  },
  {
    why: 'one the file lacks gives way before one the file has',
    current: FULL, incoming: renamed('Highlight', 'Big chance').map((name) => code(name)), used: ['Big chance'],
    codes: [...FILL, ...renamed('Highlight', 'Big chance')], room: [['Highlight', 'Big chance']], left: [],
  },
  {
    why: 'a free place is taken first, and a code here keeps its settings',
    current: FULL.slice(0, -2), incoming: [code('Goal'), code('Cross')], used: ['Cross'],
    codes: [...FILL, ...NAMES.slice(0, 7), 'Cross'], room: [], left: [],
  },
  {
    why: 'a code here with events stays, and the file\'s finds no room',
    current: FULL, incoming: [code('Cross'), code('Corner')], used: [...NAMES, 'Cross', 'Corner'],
    codes: [...FILL, ...NAMES], room: [], left: ['Cross', 'Corner'],
  },
  {
    why: 'a file\'s code without events takes a free place only',
    current: FULL.slice(0, -1), incoming: [code('Corner'), code('Throw-in')], used: [],
    codes: [...FILL, ...NAMES.slice(0, 8), 'Corner'], room: [], left: ['Throw-in'],
  },
  {
    why: 'codes with events are placed before those without, whatever the file\'s order',
    current: FULL.slice(0, -1), incoming: [code('Corner'), code('Cross')], used: ['Cross', ...NAMES],
    codes: [...FILL, ...NAMES.slice(0, 8), 'Cross'], room: [], left: ['Corner'],
  },
  {
    why: 'a replace fills the places in the file\'s order',
    current: [], incoming: [...FILL, ...'ABCDEFGHIJK'].map((name) => code(name)), used: [...FILL, ...'ABCDEFGHIJK'],
    codes: [...FILL, ...'ABCDEFGHI'], room: [], left: ['J', 'K'],
  },
];

test('a file\'s codes come in where there is room, and what finds none is named', () => {
  for (const { why, current, incoming, used, codes, room, left } of BRINGS) {
    const brought = bringCodes(current, incoming, new Set([...FILL, ...used]));
    assert.deepEqual(names(brought.codes), codes, why);
    assert.ok(brought.codes.length <= MAX_CODES, why);
    assert.deepEqual(brought.room.map(({ gone, came }) => [gone, came]), room, why);
    assert.deepEqual(brought.left, left, why);
    for (const kept of current.filter((one) => codes.includes(one.name))) {
      assert.deepEqual(brought.codes.find((one) => one.name === kept.name), kept, why);
    }
  }
});

test('a code window holds at least sixty codes, each key on one code', () => {
  const many = Array.from({ length: 60 }, (_, i) => ({ ...code('Code ' + i), key: i < 26 ? 'Key' + String.fromCharCode(65 + i) : '' }));
  assert.equal(checkCodes(many), null);
  for (const [list, fault] of [
    [[...many, code('One more')], 'at most ' + MAX_CODES + ' codes'],
    [[{ ...code('A'), key: 'KeyQ' }, { ...code('B'), key: 'KeyQ' }], 'code 2: its key KeyQ tags A already'],
    [[{ ...code('A'), key: 'Space' }], 'code 1: a key like KeyQ, Digit1 or F2 was expected'],
    [[{ ...code('A'), mode: 'toggle' }], 'code 1: a mode of instant or startstop was expected'],
  ]) {
    assert.equal(checkCodes(list), fault);
  }
});

test('codes saved before they had keys get instant and the digits no code has', () => {
  const old = [{ name: 'A', colour: '#123456', lead: 1, lag: 2 }, { name: 'B', colour: '#123456', lead: 1, lag: 2, key: 'Digit1' }];
  assert.equal(checkCodes(old), null);
  assert.deepEqual(copyCodes(old).map(({ key, mode }) => [key, mode]), [['', 'instant'], ['Digit1', 'instant']]);
  // Codes from elsewhere on a key taken here move to a free digit, else to none.
  assert.deepEqual(keysApart([...DEFAULTS, { ...code('X'), key: 'Digit1' }, { ...code('Y'), key: 'KeyQ' }]).slice(9).map(({ key }) => key), ['', 'KeyQ']);
  assert.deepEqual(keysApart([{ ...code('X'), key: 'Digit1' }, { ...code('Y'), key: 'Digit1' }]).map(({ key }) => key), ['Digit1', 'Digit2']);
});

test('a key is refused to a code with what it is for', () => {
  const list = [{ ...code('Goal'), key: 'Digit1' }, { ...code('Corner'), key: 'KeyQ' }];
  for (const [key, label, use, fault] of [
    ['KeyG', 'G', null, null],
    ['F2', 'F2', null, null],
    ['KeyQ', 'Q', null, null],
    ['KeyK', 'K', 'Play / pause', 'K is the player\'s key for "Play / pause"'],
    ['Digit1', '&', null, '& tags Goal already'],
    ['F11', 'F11', null, 'F11 is the browser\'s full screen'],
    ['Space', ' ', null, 'only a letter, a digit or F1 to F12 can tag a code'],
    ['ArrowLeft', 'ArrowLeft', null, 'only a letter, a digit or F1 to F12 can tag a code'],
  ]) {
    assert.equal(hotkeyFault(key, label, use, list, 1), fault, key);
  }
});

test('start/stop codes pair their presses, several at once', () => {
  let running = new Map();
  const presses = [['Attack', 10, null], ['Press', 12, null], ['Attack', 20, { start: 10, end: 20 }], ['Press', 8, { start: 8, end: 12 }], ['Attack', 30, null]];
  for (const [name, time, span] of presses) {
    const pressed = pressStartStop(running, name, time);
    assert.deepEqual(pressed.span, span, name + ' at ' + time);
    running = pressed.running;
  }
  assert.deepEqual([...running], [['Attack', 30]]);
});
