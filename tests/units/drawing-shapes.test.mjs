// The drawings' shapes without a browser: the check of saved drawings, the
// arrow's, the circle's and the ellipse's geometry, and what each tool draws on a canvas.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { arrowParts, dragShape, drawDrawing, drawDrawings, drawingProblem, ellipseOf, roundOf, textFont } from '../../assets/page/drawing/shapes.js';

const FRAME = { width: 640, height: 360 };

const line = { tool: 'line', colour: '#ff0', width: 4, time: 2, points: [[10, 20], [30, 40]] };

const GOOD = [
  ['a pen stroke of one point', { ...line, tool: 'pen', points: [[1, 2]] }],
  ['a pen stroke of many points', { ...line, tool: 'pen', points: [[1, 2], [3, 4], [5, 6], [7, 8]] }],
  ['a line at the very start', { ...line, time: 0 }],
  ['a thick red arrow', { ...line, tool: 'arrow', colour: '#f00', width: 8 }],
  ['a circle outside the surface', { ...line, tool: 'circle', points: [[-50, -50], [700, 400]] }],
  ['a spotlight', { ...line, tool: 'spotlight' }],
  ['an ellipse', { ...line, tool: 'circle', ellipse: true }],
  ['a pen stroke of 1000 points', { ...line, tool: 'pen', points: Array.from({ length: 1000 }, (_, i) => [i, i]) }],
  ['a label', { ...line, tool: 'text', points: [[5, 5]], text: 'GOAL' }],
];

const BAD = [
  ['nothing', null, 'a drawing of an unknown kind'],
  ['a list', [], 'a drawing of an unknown kind'],
  ['an unknown tool', { ...line, tool: 'eraser' }, 'a drawing of an unknown kind'],
  ['a colour not on the strip', { ...line, colour: '#00f' }, 'a drawing of an unknown colour or width'],
  ['a colour by its name', { ...line, colour: 'yellow' }, 'a drawing of an unknown colour or width'],
  ['an unknown width', { ...line, width: 5 }, 'a drawing of an unknown colour or width'],
  ['a width as text', { ...line, width: '4' }, 'a drawing of an unknown colour or width'],
  ['no time', { ...line, time: undefined }, 'a drawing without its time'],
  ['a time before the start', { ...line, time: -1 }, 'a drawing without its time'],
  ['a time that is no number', { ...line, time: NaN }, 'a drawing without its time'],
  ['an endless time', { ...line, time: Infinity }, 'a drawing without its time'],
  ['a time as text', { ...line, time: '2' }, 'a drawing without its time'],
  ['no points', { ...line, points: undefined }, 'a drawing with wrong points'],
  ['a pen stroke of no points', { ...line, tool: 'pen', points: [] }, 'a drawing with wrong points'],
  ['a line of one point', { ...line, points: [[1, 2]] }, 'a drawing with wrong points'],
  ['a line of three points', { ...line, points: [[1, 2], [3, 4], [5, 6]] }, 'a drawing with wrong points'],
  ['a point of one number', { ...line, points: [[1], [3, 4]] }, 'a drawing with wrong points'],
  ['a point of three numbers', { ...line, points: [[1, 2, 3], [3, 4]] }, 'a drawing with wrong points'],
  ['a point that is no number', { ...line, points: [[1, NaN], [3, 4]] }, 'a drawing with wrong points'],
  ['a point as text', { ...line, points: [['1', 2], [3, 4]] }, 'a drawing with wrong points'],
  ['a point that is an object', { ...line, points: [{ 0: 1, 1: 2, length: 2 }, [3, 4]] }, 'a drawing with wrong points'],
  ['points as an object', { ...line, points: { length: 2 } }, 'a drawing with wrong points'],
  ['a pen stroke of 1001 points', { ...line, tool: 'pen', points: Array.from({ length: 1001 }, (_, i) => [i, i]) },
    'a pen stroke of more than 1000 points'],
  ['an ellipse flag as text', { ...line, tool: 'circle', ellipse: 'yes' }, 'a drawing with wrong points'],
  ['a label without text', { ...line, tool: 'text', points: [[5, 5]] }, 'a label without its text'],
  ['a label of no letters', { ...line, tool: 'text', points: [[5, 5]], text: '' }, 'a label without its text'],
  ['a label of a number', { ...line, tool: 'text', points: [[5, 5]], text: 7 }, 'a label without its text'],
];

test('saved drawings the page can draw pass the check', () => {
  for (const [name, drawing] of GOOD) {
    assert.equal(drawingProblem(drawing), null, name);
  }
});

test('saved drawings the page cannot draw are refused with their fault', () => {
  for (const [name, drawing, fault] of BAD) {
    assert.equal(drawingProblem(drawing), fault, name);
  }
});

const near = (actual, expected, what) => {
  assert.equal(actual.length, expected.length, what);
  actual.forEach((value, i) => assert.ok(Math.abs(value - expected[i]) < 1e-9, `${what}: ${actual} is not ${expected}`));
};
const SIN60 = Math.sqrt(3) / 2;

// head: the width times four; the shaft stops half a head short of the tip.
const ARROWS = [
  { name: 'to the right, thin', points: [[0, 0], [100, 0]], width: 4, shaftEnd: [92, 0], corners: [[100 - 16 * SIN60, 8], [100 - 16 * SIN60, -8]] },
  { name: 'upwards, thick', points: [[50, 50], [50, 0]], width: 8, shaftEnd: [50, 16], corners: [[66, 32 * SIN60], [34, 32 * SIN60]] },
  { name: 'shorter than half its head', points: [[10, 10], [13, 14]], width: 4, shaftEnd: [10, 10] },
];

test('an arrow\'s head sits on the release point and its shaft stops inside the head', () => {
  for (const { name, points, width, shaftEnd, corners } of ARROWS) {
    const { shaft, head } = arrowParts({ points, width });
    near(shaft[0], points[0], `${name}: shaft start`);
    near(shaft[1], shaftEnd, `${name}: shaft end`);
    near(head[0], points[1], `${name}: tip`);
    if (corners) {
      near(head[1], corners[0], `${name}: one corner`);
      near(head[2], corners[1], `${name}: the other corner`);
    }
  }
});

test('an ellipse fills the box of its two points, whichever way it was dragged', () => {
  const box = { x: 30, y: 25, radiusX: 20, radiusY: 15 };
  for (const points of [[[10, 10], [50, 40]], [[50, 40], [10, 10]], [[10, 40], [50, 10]], [[50, 10], [10, 40]]]) {
    assert.deepEqual(ellipseOf(points), box, JSON.stringify(points));
  }
  assert.deepEqual(ellipseOf([[7, 7], [7, 7]]), { x: 7, y: 7, radiusX: 0, radiusY: 0 });
});

test('a circle is round about the press through the release, whichever way it was dragged; Shift makes it the ellipse of the box', () => {
  const CASES = [
    { name: 'to the right', drawing: { points: [[100, 50], [130, 50]] }, round: { x: 100, y: 50, radiusX: 30, radiusY: 30 } },
    { name: 'upwards', drawing: { points: [[100, 50], [100, 20]] }, round: { x: 100, y: 50, radiusX: 30, radiusY: 30 } },
    { name: 'aslant', drawing: { points: [[0, 0], [30, 40]] }, round: { x: 0, y: 0, radiusX: 50, radiusY: 50 } },
    { name: 'flat, with Shift', drawing: { points: [[100, 50], [160, 60]], ellipse: true }, round: { x: 130, y: 55, radiusX: 30, radiusY: 5 } },
    { name: 'a press alone', drawing: { points: [[7, 7], [7, 7]] }, round: { x: 7, y: 7, radiusX: 0, radiusY: 0 } },
  ];
  for (const { name, drawing, round } of CASES) {
    assert.deepEqual(roundOf(drawing), round, name);
  }
});

test('spotlights shade beneath every other drawing, in the order they were made among themselves', () => {
  const spot = (x) => ({ ...line, tool: 'spotlight', points: [[x, 0], [x + 10, 0]] });
  const order = (list) => {
    const context = recordingContext();
    drawDrawings(context, list, FRAME);
    return context.calls.filter(([name]) => name === 'ellipse' || name === 'lineTo').map(([name, x]) => name + x);
  };
  assert.deepEqual(order([line, spot(1), { ...line, points: [[0, 0], [5, 5]] }, spot(2)]),
    ['ellipse1', 'ellipse2', 'lineTo30', 'lineTo5']);
});

// A canvas context that keeps what it was told, in order.
function recordingContext() {
  const calls = [];
  const context = new Proxy({}, {
    get: (_, name) => (name === 'calls' ? calls : (...args) => calls.push([name, ...args])),
    set: (_, name, value) => {
      calls.push([name + '=', value]);
      return true;
    },
  });
  return context;
}

const drawn = (drawing) => {
  const context = recordingContext();
  drawDrawing(context, drawing, FRAME);
  return context.calls;
};

test('each tool draws its drawing with the pen it was made with', () => {
  const CASES = [
    {
      name: 'a pen stroke goes through every point as one path',
      drawing: { ...line, tool: 'pen', points: [[1, 2], [3, 4], [5, 6]] },
      has: [['strokeStyle=', '#ff0'], ['lineWidth=', 4], ['moveTo', 1, 2], ['lineTo', 3, 4], ['lineTo', 5, 6], ['stroke']],
      strokes: 1,
    },
    {
      name: 'a circle is round about its first point',
      drawing: { ...line, tool: 'circle', colour: '#0ff', width: 8 },
      has: [['strokeStyle=', '#0ff'], ['lineWidth=', 8], ['ellipse', 10, 20, Math.hypot(20, 20), Math.hypot(20, 20), 0, 0, 2 * Math.PI], ['stroke']],
    },
    {
      name: 'a spotlight shades the frame, and nothing past it, but its circle',
      drawing: { ...line, tool: 'spotlight', ellipse: true },
      has: [['rect', 0, 0, 640, 360], ['clip'], ['fillStyle=', 'rgba(0,0,0,0.6)'], ['rect', 0, 0, 640, 360],
        ['ellipse', 20, 30, 10, 10, 0, 0, 2 * Math.PI], ['fill', 'evenodd'], ['restore']],
    },
    {
      name: 'a yellow label has a black edge',
      drawing: { ...line, tool: 'text', points: [[5, 6]], text: 'GOAL' },
      has: [['fillStyle=', '#ff0'], ['font=', textFont(4)], ['strokeStyle=', '#000'], ['strokeText', 'GOAL', 5, 6], ['fillText', 'GOAL', 5, 6]],
    },
    {
      name: 'a black label has a white edge',
      drawing: { ...line, tool: 'text', colour: '#000', width: 8, points: [[5, 6]], text: 'GOAL' },
      has: [['font=', textFont(8)], ['strokeStyle=', '#fff'], ['strokeText', 'GOAL', 5, 6], ['fillText', 'GOAL', 5, 6]],
    },
  ];
  for (const { name, drawing, has, strokes } of CASES) {
    const calls = drawn(drawing).map((call) => JSON.stringify(call));
    if (strokes !== undefined) {
      assert.equal(calls.filter((call) => call === '["stroke"]').length, strokes, `${name}: strokes`);
    }
    let from = 0;
    for (const call of has.map((one) => JSON.stringify(one))) {
      const at = calls.indexOf(call, from);
      assert.ok(at >= 0, `${name}: ${call} after ${calls[from - 1] ?? 'the start'} in ${calls.join(' ')}`);
      from = at + 1;
    }
  }
  assert.notEqual(textFont(4), textFont(8), 'thick labels are larger');
});

test('a shape dragged takes the point as its far corner, and Shift makes only a circle or a spotlight an ellipse', () => {
  for (const [tool, shift, ellipse] of [
    ['circle', true, true], ['circle', false, undefined], ['spotlight', true, true], ['line', true, undefined],
  ]) {
    const drawing = { tool, points: [[0, 0], [1, 1]], ellipse: true };
    if (tool === 'line') delete drawing.ellipse;
    dragShape(drawing, [5, 3], shift);
    assert.deepEqual(drawing.points, [[0, 0], [5, 3]], tool);
    assert.equal(drawing.ellipse, ellipse, `${tool}, Shift ${shift}`);
  }
});
