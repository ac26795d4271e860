// Where the frame lies on a box, filled or whole, and the way from the box
// to the frame's drawing units and back; old drawings moved onto the frame.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DEFAULT_FRAME, fitFrame, frameUnits, oldSurfaceToFrame, toBox, toFrame } from '../../assets/page/drawing/fit.js';

function near(actual, expected, what) {
  assert.ok(actual.every((n, i) => Math.abs(n - expected[i]) < 1e-9), `${what}: ${actual} against ${expected}`);
}

test('the frame is 360 units high and as wide as its shape makes it', () => {
  for (const [size, units] of [[[1920, 1080], [640, 360]], [[160, 90], [640, 360]], [[1080, 1920], [202.5, 360]],
    [[1440, 1080], [480, 360]], [[0, 0], [640, 360]]]) {
    const { width, height } = frameUnits(size[0], size[1]);
    near([width, height], units, `${size}`);
  }
  assert.deepEqual(frameUnits(0, 0), DEFAULT_FRAME);
});

// The box, the fit, and the frame's corners on the box.
const FITS = [
  { name: 'a wide stage filled: cut at top and bottom', box: [0, 0, 912, 480], mode: 'fill', corners: [[0, -16.5], [912, 496.5]] },
  { name: 'a wide stage whole: bars at the sides', box: [0, 0, 912, 480], mode: 'whole', corners: [[29.333333333333336, 0], [882.6666666666666, 480]] },
  { name: 'a phone filled: cut at the sides', box: [0, 0, 374, 480], mode: 'fill', corners: [[-239.66666666666666, 0], [613.6666666666666, 480]] },
  { name: 'a phone whole: bars above and below', box: [0, 0, 374, 480], mode: 'whole', corners: [[0, 134.8125], [374, 345.1875]] },
  { name: 'a box of the frame\'s shape, moved', box: [10, 20, 1280, 720], mode: 'fill', corners: [[10, 20], [1290, 740]] },
  { name: 'the same box, whole', box: [10, 20, 1280, 720], mode: 'whole', corners: [[10, 20], [1290, 740]] },
];

test('the frame lies centred on the box, filling it or whole', () => {
  for (const { name, box: [left, top, width, height], mode, corners } of FITS) {
    const fit = fitFrame({ left, top, width, height }, DEFAULT_FRAME, mode);
    near(toBox(fit, [0, 0]), corners[0], `${name}: top left`);
    near(toBox(fit, [640, 360]), corners[1], `${name}: bottom right`);
    // Back again, to the same point of the frame.
    near(toFrame(fit, toBox(fit, [123, 45])), [123, 45], `${name}: there and back`);
  }
});

test('a point of the old surface stretched over the stage lands on the frame where the filled picture showed it', () => {
  const stage = { width: 912, height: 480 };
  const fit = fitFrame({ left: 0, top: 0, ...stage }, DEFAULT_FRAME, 'fill');
  // The old surface's corners were the stage's, the middle its middle.
  near(oldSurfaceToFrame([0, 0], stage, fit), [0, 16.5 / fit.scale], 'top left');
  near(oldSurfaceToFrame([320, 180], stage, fit), [320, 180], 'middle');
  near(oldSurfaceToFrame([640, 360], stage, fit), [640, 360 - 16.5 / fit.scale], 'bottom right');
  const phone = { width: 374, height: 480 };
  const onPhone = fitFrame({ left: 0, top: 0, ...phone }, DEFAULT_FRAME, 'fill');
  near(oldSurfaceToFrame([0, 180], phone, onPhone), [239.66666666666666 / onPhone.scale, 180], 'a phone\'s left edge');
});
