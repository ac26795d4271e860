// Long pen strokes kept within the bound: simplified, they still go where they went.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MAX_STROKE_POINTS, boundStroke, simplifyStroke } from '../../assets/page/drawing/stroke.js';

// How far the point lies from the polyline.
function offLine([px, py], line) {
  let best = Infinity;
  for (let i = 1; i < line.length; i += 1) {
    const [[ax, ay], [bx, by]] = [line[i - 1], line[i]];
    const length = (bx - ax) ** 2 + (by - ay) ** 2;
    const t = length ? Math.max(0, Math.min(1, ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / length)) : 0;
    best = Math.min(best, Math.hypot(px - (ax + t * (bx - ax)), py - (ay + t * (by - ay))));
  }
  return best;
}

test('simplifying keeps the ends and the corners, and drops what lies within the tolerance', () => {
  const CASES = [
    { name: 'a straight line', points: [[0, 0], [1, 0], [2, 0], [3, 0]], tolerance: 0.1, kept: [[0, 0], [3, 0]] },
    { name: 'a corner', points: [[0, 0], [1, 0], [2, 0], [2, 1], [2, 2]], tolerance: 0.1, kept: [[0, 0], [2, 0], [2, 2]] },
    { name: 'a wobble within the tolerance', points: [[0, 0], [1, 0.2], [2, -0.2], [3, 0]], tolerance: 0.5, kept: [[0, 0], [3, 0]] },
    { name: 'a wobble beyond it', points: [[0, 0], [1, 0.2], [2, -0.2], [3, 0]], tolerance: 0.1, kept: [[0, 0], [1, 0.2], [2, -0.2], [3, 0]] },
    { name: 'one point', points: [[5, 5]], tolerance: 1, kept: [[5, 5]] },
    { name: 'a stroke that comes back to its start', points: [[0, 0], [5, 0], [5, 5], [0, 0]], tolerance: 0.1, kept: [[0, 0], [5, 0], [5, 5], [0, 0]] },
  ];
  for (const { name, points, tolerance, kept } of CASES) {
    assert.deepEqual(simplifyStroke(points, tolerance), kept, name);
  }
});

const spiral = (count) => Array.from({ length: count }, (_, i) => {
  const angle = i / 200;
  return [320 + Math.cos(angle) * (20 + i / 20), 180 + Math.sin(angle) * (20 + i / 20)];
});

test('a stroke within the bound is kept as it is; past it, simplified to half the bound and still on its way', () => {
  const within = spiral(MAX_STROKE_POINTS);
  assert.equal(boundStroke(within), within);
  for (const count of [MAX_STROKE_POINTS + 1, 3000]) {
    const stroke = spiral(count);
    const kept = boundStroke(stroke);
    assert.ok(kept.length <= MAX_STROKE_POINTS / 2, `${count}: ${kept.length} kept`);
    assert.deepEqual([kept[0], kept.at(-1)], [stroke[0], stroke.at(-1)], `${count}: its ends`);
    const worst = Math.max(...stroke.map((point) => offLine(point, kept)));
    assert.ok(worst < 1, `${count}: ${worst} units off its way`);
  }
});

test('a stroke of 20,000 points given one by one, as the pointer gives them, never holds more than the bound', () => {
  const wave = Array.from({ length: 20000 }, (_, i) => [i * 0.03, 180 + 100 * Math.sin(i / 500)]);
  let kept = [];
  let most = 0;
  for (const point of wave) {
    kept.push(point);
    kept = boundStroke(kept);
    most = Math.max(most, kept.length);
  }
  assert.ok(most <= MAX_STROKE_POINTS, `${most} points at most`);
  const worst = Math.max(...wave.filter((_, i) => i % 10 === 0).map((point) => offLine(point, kept)));
  assert.ok(worst < 2, `${worst} units off its way`);
});
