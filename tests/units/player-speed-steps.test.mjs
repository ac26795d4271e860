// The speed keys' steps through the drop-down's rates.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { steppedRate } from '../../assets/page/player/speed-steps.js';

const RATES = [0.25, 0.5, 1, 1.5, 2];

test('a step goes to the neighbouring rate offered, and stays at either end', () => {
  for (const [current, direction, expected] of [
    [1, 1, 1.5], [1, -1, 0.5], [0.25, 1, 0.5], [0.25, -1, 0.25], [2, 1, 2], [2, -1, 1.5],
    // A rate the drop-down does not offer steps to the nearest one that way.
    [0.75, 1, 1], [0.75, -1, 0.5], [3, -1, 2], [0.1, 1, 0.25], [3, 1, 3],
  ]) {
    assert.equal(steppedRate(RATES, current, direction), expected, `${current} ${direction}`);
  }
});

test('the rates may come in any order', () => {
  assert.equal(steppedRate([2, 0.5, 1], 0.5, 1), 1);
  assert.equal(steppedRate([2, 0.5, 1], 2, -1), 1);
});
