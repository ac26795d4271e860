// What the codes are, without a browser: the codes a tag list names, and how
// a file's codes come in among those in force, making room or naming what
// finds none.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MAX_CODES, bringCodes, defaultCodes, namedCodes } from '../../assets/page/analysis/code-model.js';

const DEFAULTS = defaultCodes();
const NAMES = DEFAULTS.map((code) => code.name);
const code = (name, colour = '#123456') => ({ name, colour, lead: 1, lag: 2 });
const names = (list) => list.map((one) => one.name);
const renamed = (from, to) => NAMES.map((name) => (name === from ? to : name));

test('a tag list names the codes in force first, in their order and with their settings, then the others coloured anew', () => {
  const named = namedCodes([{ code: 'Shot' }, { code: 'Big chance' }, { code: 'Goal' }, { code: 'Shot' }, { code: 'Cross' }], DEFAULTS);
  assert.deepEqual(named.slice(0, 2), DEFAULTS.slice(0, 2));
  // The first colours of the defaults that the list has not taken.
  assert.deepEqual(named.slice(2), [
    { name: 'Big chance', colour: '#ffc53d', lead: 5, lag: 3 },
    { name: 'Cross', colour: '#46a758', lead: 5, lag: 3 },
  ]);
  assert.deepEqual(namedCodes([], DEFAULTS), []);
});

const BRINGS = [
  {
    why: 'a code with events takes the place of the last code here without events',
    current: DEFAULTS, incoming: [DEFAULTS[0], code('Big chance')], used: ['Goal', 'Big chance'],
    codes: renamed('Note', 'Big chance'), room: [['Note', 'Big chance']], left: [],
  },
  {
    why: 'one the file lacks gives way before one the file has',
    current: DEFAULTS, incoming: renamed('Highlight', 'Big chance').map((name) => code(name)), used: ['Big chance'],
    codes: renamed('Highlight', 'Big chance'), room: [['Highlight', 'Big chance']], left: [],
  },
  {
    why: 'a free place is taken first, and a code here keeps its settings',
    current: DEFAULTS.slice(0, 7), incoming: [code('Goal'), code('Cross')], used: ['Cross'],
    codes: [...NAMES.slice(0, 7), 'Cross'], room: [], left: [],
  },
  {
    why: 'a code here with events stays, and the file\'s finds no room',
    current: DEFAULTS, incoming: [code('Cross'), code('Corner')], used: [...NAMES, 'Cross', 'Corner'],
    codes: NAMES, room: [], left: ['Cross', 'Corner'],
  },
  {
    why: 'a file\'s code without events takes a free place only',
    current: DEFAULTS.slice(0, 8), incoming: [code('Corner'), code('Throw-in')], used: [],
    codes: [...NAMES.slice(0, 8), 'Corner'], room: [], left: ['Throw-in'],
  },
  {
    why: 'codes with events are placed before those without, whatever the file\'s order',
    current: DEFAULTS.slice(0, 8), incoming: [code('Corner'), code('Cross')], used: ['Cross', ...NAMES],
    codes: [...NAMES.slice(0, 8), 'Cross'], room: [], left: ['Corner'],
  },
  {
    why: 'a replace fills the places in the file\'s order',
    current: [], incoming: 'ABCDEFGHIJK'.split('').map((name) => code(name)), used: 'ABCDEFGHIJK'.split(''),
    codes: 'ABCDEFGHI'.split(''), room: [], left: ['J', 'K'],
  },
];

test('a file\'s codes come in where there is room, and what finds none is named', () => {
  for (const { why, current, incoming, used, codes, room, left } of BRINGS) {
    const brought = bringCodes(current, incoming, new Set(used));
    assert.deepEqual(names(brought.codes), codes, why);
    assert.ok(brought.codes.length <= MAX_CODES, why);
    assert.deepEqual(brought.room.map(({ gone, came }) => [gone, came]), room, why);
    assert.deepEqual(brought.left, left, why);
    for (const kept of current.filter((one) => codes.includes(one.name))) {
      assert.deepEqual(brought.codes.find((one) => one.name === kept.name), kept, why);
    }
  }
});
