// The video's picture as snapshots and clips take it: whether there is one
// to read, canvases to draw it on, and how drawing units map onto its pixels.
import { playingSource, v, videoOnStage } from '../core/stage.js';
import { DEFAULT_FRAME, FRAME_HEIGHT } from './fit.js';

const FRAME_REFUSED = 'the browser does not let the page read the picture of a clip from another site that has not allowed it';
const DEMO_UNASKED = 'the browser does not let the page read the picture of the demo, a clip from another site played without asking for leave';
export const EMBED_UNREADABLE = 'the browser does not let the page read the embedded player\'s picture';
export const NO_PICTURE = 'the video has no picture yet';

// Why there is no picture of the video to draw now, or null; whether the
// page may read it once drawn is `readable`'s to tell.
export function pictureMissing() {
  if (!videoOnStage()) {
    return EMBED_UNREADABLE;
  }
  if (v.readyState < v.HAVE_CURRENT_DATA || !v.videoWidth) {
    return NO_PICTURE;
  }
  return null;
}

/**
 * @param {number} width
 * @param {number} height
 */
export function blankShot(width, height) {
  const shot = document.createElement('canvas');
  shot.width = width;
  shot.height = height;
  return shot.getContext('2d');
}

// A canvas of the video's own size; of the default frame where the video
// has told no size (an embed).
export function frameShot() {
  return videoOnStage() && v.videoWidth ? blankShot(v.videoWidth, v.videoHeight) : blankShot(DEFAULT_FRAME.width, DEFAULT_FRAME.height);
}

// The shot's transform set to drawing units, the frame filling it.
/** @param {CanvasRenderingContext2D} shot */
export function inDrawingUnits(shot) {
  const scale = shot.canvas.height / FRAME_HEIGHT;
  shot.setTransform(scale, 0, 0, scale, 0, 0);
}

// Why the picture drawn could not be read: a clip by address is asked for
// leave, and played without only where its site refused; the demo never is.
export function pictureForbidden() {
  return playingSource().kind === 'demo' ? DEMO_UNASKED : FRAME_REFUSED;
}

// Drawing a clip from another site that has not allowed it taints the canvas.
/** @param {CanvasRenderingContext2D} shot */
export function readable(shot) {
  try {
    shot.getImageData(0, 0, 1, 1);
    return true;
  } catch (error) {
    if (error.name !== 'SecurityError') {
      throw error;
    }
    return false;
  }
}
