// The video's picture as snapshots and clips take it: whether there is one
// to read, canvases to draw it on, and where the drawing surface lies on it.
import { v, videoOnStage } from '../core/stage.js';
import { SURFACE_HEIGHT, SURFACE_WIDTH } from './shapes.js';
import { canvas } from './telestrator.js';

export const FRAME_FORBIDDEN = 'the browser does not let the page read the picture of a clip from another site that has not allowed it';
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

// The surface is stretched over the stage, and the picture covers the
// video's box, cut evenly on two sides where the shapes differ; this maps
// the surface onto the video's own pixels.
export function surfaceToVideo() {
  const surface = canvas.getBoundingClientRect();
  const box = v.getBoundingClientRect();
  const scale = Math.max(box.width / v.videoWidth, box.height / v.videoHeight);
  const left = box.left + (box.width - v.videoWidth * scale) / 2;
  const top = box.top + (box.height - v.videoHeight * scale) / 2;
  return new DOMMatrix([surface.width / SURFACE_WIDTH / scale, 0, 0, surface.height / SURFACE_HEIGHT / scale,
    (surface.left - left) / scale, (surface.top - top) / scale]);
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
