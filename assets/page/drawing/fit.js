// Where the video's frame lies on a box that shows it, filled (cut to the
// box's shape) or whole (letterboxed), and the drawings' own coordinates on it.
// Drawings are kept in the frame's coordinates, the frame 360 units high, so
// that a source's drawings do not depend on its resolution, nor on the stage.
export const FRAME_HEIGHT = 360;
// Before the video tells its size (and over an embed), a frame of 16:9.
export const DEFAULT_FRAME = { width: 640, height: FRAME_HEIGHT };

/**
 * The frame in drawing units for a video of this size.
 * @param {number} videoWidth
 * @param {number} videoHeight
 */
export function frameUnits(videoWidth, videoHeight) {
  if (!(videoWidth > 0 && videoHeight > 0)) {
    return DEFAULT_FRAME;
  }
  return { width: FRAME_HEIGHT * videoWidth / videoHeight, height: FRAME_HEIGHT };
}

/**
 * @typedef {{ scale: number, x: number, y: number }} Fit
 * A drawing point p shows at p × scale + (x, y) in the box's pixels.
 */

/**
 * The frame centred on the box at the largest scale that fills it ('fill',
 * as object-fit: cover) or that shows all of it ('whole', as contain). The
 * box's left and top are where it lies on the surface drawn on.
 * @param {{ left: number, top: number, width: number, height: number }} box
 * @param {{ width: number, height: number }} frame
 * @param {'fill' | 'whole'} mode
 * @returns {Fit}
 */
export function fitFrame(box, frame, mode) {
  const across = box.width / frame.width;
  const down = box.height / frame.height;
  const scale = mode === 'whole' ? Math.min(across, down) : Math.max(across, down);
  return {
    scale,
    x: box.left + (box.width - frame.width * scale) / 2,
    y: box.top + (box.height - frame.height * scale) / 2
  };
}

/**
 * @param {Fit} fit
 * @param {number[]} point in drawing units
 * @returns {[number, number]} on the box
 */
export function toBox({ scale, x, y }, [px, py]) {
  return [px * scale + x, py * scale + y];
}

/**
 * @param {Fit} fit
 * @param {number[]} point on the box
 * @returns {[number, number]} in drawing units
 */
export function toFrame({ scale, x, y }, [bx, by]) {
  return [(bx - x) / scale, (by - y) / scale];
}

// Drawings of the first saved version lay on a 640×360 surface stretched
// over the stage, with the picture filling it.
export const OLD_SURFACE = { width: 640, height: 360 };

/**
 * A point of the old surface stretched over a stage of this size, in
 * drawing units, through the fit of the picture on that stage.
 * @param {number[]} point
 * @param {{ width: number, height: number }} stage
 * @param {Fit} fit
 */
export function oldSurfaceToFrame([sx, sy], stage, fit) {
  return toFrame(fit, [sx * stage.width / OLD_SURFACE.width, sy * stage.height / OLD_SURFACE.height]);
}
