import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pairProblem, secondAddress } from '../../assets/page/compare/pair-record.js';

const PAIR = {
  version: 1,
  second: { kind: 'address', name: 'b.webm', key: 'address:https://media.example/b.webm' },
  layout: 'wipe',
  swapped: false,
  mirrored: { first: false, second: true },
  opacity: 0.5,
  wipe: 0.3,
  captureRates: { first: null, second: 240 },
  sync: { first: { origin: 1.675, scale: 1 }, second: { origin: 0.875, scale: 8 } },
};

test('a saved pair passes its check, and each broken field is named', () => {
  const CASES = [
    ['as saved', PAIR, null],
    ['no pair', null, null],
    ['not synced', { ...PAIR, sync: null }, null],
    ['a list', [], /not a compared pair/],
    ['a later version', { ...PAIR, version: 2 }, /version 2/],
    ['an embed second', { ...PAIR, second: { kind: 'embed', name: 'x', key: 'embed:x' } }, /second video/],
    ['a key of another kind', { ...PAIR, second: { ...PAIR.second, key: 'file:b.webm:1' } }, /second video/],
    ['no name', { ...PAIR, second: { ...PAIR.second, name: '' } }, /second video/],
    ['an unknown layout', { ...PAIR, layout: 'diagonal' }, /layout/],
    ['a mirror missing', { ...PAIR, mirrored: { first: true } }, /mirrors/],
    ['an opacity above 1', { ...PAIR, opacity: 2 }, /opacity/],
    ['a wipe as text', { ...PAIR, wipe: '0.3' }, /wipe/],
    ['a capture rate of 0', { ...PAIR, captureRates: { first: 0, second: null } }, /capture rate/],
    ['a sync with no scale', { ...PAIR, sync: { first: { origin: 1 }, second: { origin: 0, scale: 1 } } }, /origin and scale/],
    ['a sync at no time', { ...PAIR, sync: { first: { origin: NaN, scale: 1 }, second: { origin: 0, scale: 1 } } }, /origin and scale/],
  ];
  for (const [name, value, fault] of CASES) {
    const found = pairProblem(value);
    if (fault === null) assert.equal(found, null, name);
    else assert.match(found ?? '', fault, name);
  }
});

test('a clip by address is found again by the address its key holds; a file is picked again', () => {
  assert.equal(secondAddress(PAIR.second), 'https://media.example/b.webm');
  assert.equal(secondAddress({ kind: 'file', name: 'b.webm', key: 'file:b.webm:123' }), null);
});

test('the second video\'s drawings show from their own time through the hold', async () => {
  const { drawnAt, drawnProblem } = await import('../../assets/page/compare/pair-drawn.js');
  const list = [{ time: 1 }, { time: 3 }];
  const CASES = [
    [0.5, 4, []], [0.9995, 4, [1]], [2, 4, [1]], [3.5, 4, [1, 3]], [5.5, 4, [3]], [7.5, 4, []], [100, null, [1, 3]],
  ];
  for (const [time, hold, shown] of CASES) {
    assert.deepEqual(drawnAt(list, time, hold).map((item) => item.time), shown, `at ${time}, hold ${hold}`);
  }
  const line = { tool: 'line', colour: '#ff0', width: 4, time: 1, points: [[0, 0], [10, 10]] };
  assert.equal(drawnProblem([line]), null);
  assert.match(drawnProblem([line, { ...line, points: [[0, 0]] }]), /drawing 2 of the second video: a drawing with wrong points/);
  assert.match(drawnProblem({}), /not a list/);
  assert.match(pairProblem({ ...PAIR, drawings: [{ ...line, tool: 'laser' }] }), /unknown kind/);
});
