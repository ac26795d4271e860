// The timeline by code's geometry: the view, zoom and scroll, its ruler, and trimming.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  MIN_SPAN_SECONDS, clampView, edgeNear, followTime, laneNames, rulerTicks, scrollView, tickLabel, trimmed, viewScale, zoomView
} from '../../assets/page/analysis/lanes-model.js';

const MATCH = 5400;

test('the view stays within the clip and never narrows past the shortest span', () => {
  for (const [view, length, kept, why] of [
    [{ start: -5, span: 60 }, MATCH, { start: 0, span: 60 }, 'before the start'],
    [{ start: 5390, span: 60 }, MATCH, { start: 5340, span: 60 }, 'past the end'],
    [{ start: 100, span: 1 }, MATCH, { start: 100, span: MIN_SPAN_SECONDS }, 'too narrow'],
    [{ start: 0, span: 9000 }, MATCH, { start: 0, span: MATCH }, 'wider than the clip'],
    [{ start: 0, span: 10 }, 3, { start: 0, span: 3 }, 'a clip shorter than the shortest span'],
  ]) {
    assert.deepEqual(clampView(view, length), kept, why);
  }
});

test('zoom keeps the time it is about in its place, and scroll moves the view along', () => {
  const view = { start: 0, span: 3600 };
  const zoomed = zoomView(view, 2, 900, MATCH);
  assert.deepEqual(zoomed, { start: 450, span: 1800 });
  const before = viewScale(view, 0, 1000).x(900);
  assert.equal(viewScale(zoomed, 0, 1000).x(900), before);
  assert.deepEqual(zoomView(zoomed, 0.5, 900, MATCH), view, 'out again');
  assert.deepEqual(scrollView(zoomed, 600, MATCH), { start: 1050, span: 1800 });
  assert.deepEqual(scrollView(zoomed, -9000, MATCH), { start: 0, span: 1800 });
});

test('the view follows the playhead by pages, and stays while it is in view', () => {
  const view = { start: 600, span: 300 };
  assert.equal(followTime(view, 700, MATCH), view);
  assert.deepEqual(followTime(view, 950, MATCH), { start: 920, span: 300 });
  assert.deepEqual(followTime(view, 10, MATCH), { start: 0, span: 300 });
});

test('ruler ticks fall at round times, further apart the wider the view', () => {
  for (const [view, width, step, first] of [
    [{ start: 0, span: MATCH }, 1000, 600, 0],
    [{ start: 125, span: 60 }, 1000, 5, 125],
    [{ start: 61.3, span: 6 }, 1000, 0.5, 61.5],
    [{ start: 0, span: 40 }, 200, 15, 0],
  ]) {
    const ticks = rulerTicks(view, width);
    assert.equal(ticks.step, step, JSON.stringify(view));
    assert.equal(ticks.times[0], first);
    assert.ok(ticks.times.every((time, i) => i === 0 || Math.abs(time - ticks.times[i - 1] - step) < 1e-6));
    assert.ok(ticks.times.at(-1) <= view.start + view.span);
  }
  assert.deepEqual([[0, 60], [65, 5], [3725, 60], [61.5, 0.5]].map(([s, step]) => tickLabel(s, step)), ['0:00', '1:05', '1:02:05', '1:01.5']);
});

test('a lane for each code, and one for events whose code has gone', () => {
  const codes = [{ name: 'Goal' }, { name: 'Pass' }];
  assert.deepEqual(laneNames(codes, [{ code: 'Pass' }]), ['Goal', 'Pass']);
  assert.deepEqual(laneNames(codes, [{ code: 'Old' }]), ['Goal', 'Pass', null]);
});

test('an edge is taken near it, and a trim stops at the other edge and the clip', () => {
  for (const [x, edge] of [[100, 'start'], [103, 'start'], [205, 'end'], [150, null], [90, null]]) {
    assert.equal(edgeNear(x, 100, 200, 5), edge, String(x));
  }
  const event = { start: 10, end: 20 };
  for (const [edge, time, range] of [
    ['start', 12.3456, { start: 12.346, end: 20 }],
    ['start', 25, { start: 20, end: 20 }],
    ['end', 5, { start: 10, end: 10 }],
    ['end', 50, { start: 10, end: 40 }],
    ['start', -3, { start: 0, end: 20 }],
  ]) {
    assert.deepEqual(trimmed(event, edge, time, 40), range, `${edge} to ${time}`);
  }
});
