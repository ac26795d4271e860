// The code matrix without a browser: counts per code and label, totals, and its CSV.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { codeMatrix, matrixCsv } from '../../assets/page/analysis/matrix-model.js';

const L = (group, text) => ({ group, text });
const GROUPS = [{ name: 'Zone', labels: [{ text: 'Left' }, { text: 'Right' }] }, { name: 'Outcome', labels: [{ text: '+' }] }];
const EVENTS = [
  { start: 1, end: 2, code: 'Shot', note: '', labels: [L('Zone', 'Left'), L('Outcome', '+')] },
  { start: 3, end: 4, code: 'Shot', note: '', labels: [L('Zone', 'Left')] },
  { start: 5, end: 6, code: 'Goal', note: '' },
  { start: 7, end: 8, code: '=Gone', note: '', labels: [L('', 'Free, kick')] },
];

test('each cell holds the events of its code with its label, rows and columns their totals', () => {
  const matrix = codeMatrix(EVENTS, [{ name: 'Goal' }, { name: 'Shot' }, { name: 'Save' }], GROUPS);
  const starts = (list) => list.map((event) => event.start);
  assert.deepEqual(matrix.columns.map(({ group, text }) => [group, text]), [['Zone', 'Left'], ['Zone', 'Right'], ['Outcome', '+'], ['', 'Free, kick']]);
  assert.deepEqual(matrix.rows.map((row) => [row.code, row.cells.map(starts), starts(row.events)]), [
    ['Goal', [[], [], [], []], [5]],
    ['Shot', [[1, 3], [], [1], []], [1, 3]],
    ['Save', [[], [], [], []], []],
    ['=Gone', [[], [], [], [7]], [7]],
  ]);
  assert.deepEqual(matrix.columns.map((column) => starts(column.events)), [[1, 3], [], [1], [7]]);
  assert.equal(matrix.events.length, 4);
});

test('the CSV gives the counts and totals, names quoted where needed and never run as formulas', () => {
  assert.equal(matrixCsv(codeMatrix(EVENTS, [{ name: 'Shot' }], GROUPS)), [
    'code,Zone: Left,Zone: Right,Outcome: +,"Free, kick",total',
    'Shot,2,0,1,0,2',
    'Goal,0,0,0,0,1',
    '\'=Gone,0,0,0,1,1',
    'total,2,0,1,1,4',
  ].join('\r\n') + '\r\n');
});
