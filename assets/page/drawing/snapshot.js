// Snapshots: the current frame at the video's own size with the drawing
// over it, or the drawing alone where the frame may not be read.
import { note, stage, v } from '../core/stage.js';
import { clockTime } from '../core/time.js';
import { SURFACE_HEIGHT, SURFACE_WIDTH } from './shapes.js';
import { canvas, drawShown } from './telestrator.js';
import { download } from '../core/download.js';

export const FRAME_FORBIDDEN = 'the browser does not let the page read the picture of a clip from another site that has not allowed it';
export const EMBED_UNREADABLE = 'the browser does not let the page read the embedded player\'s picture';
export const NO_PICTURE = 'the video has no picture yet';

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


// The current frame at the video's own size with the drawings shown now over
// it; the drawings alone on a transparent ground where the frame cannot be read.
export function saveSnapshot() {
  // In the play clock's format, from the equalizer section's script.
  const name = 'replay-' + clockTime(v.currentTime).replace(':', '-') + '.png';
  const shown = stage.contains(v);
  let missing = shown ? null : EMBED_UNREADABLE;
  if (shown && (v.readyState < v.HAVE_CURRENT_DATA || !v.videoWidth)) {
    missing = NO_PICTURE;
  }
  let shot;
  if (missing) {
    shot = blankShot(SURFACE_WIDTH, SURFACE_HEIGHT);
  } else {
    shot = blankShot(v.videoWidth, v.videoHeight);
    shot.drawImage(v, 0, 0);
    if (!readable(shot)) {
      missing = FRAME_FORBIDDEN;
      shot = blankShot(v.videoWidth, v.videoHeight);
    }
    shot.setTransform(surfaceToVideo());
  }
  drawShown(shot);
  shot.canvas.toBlob((png) => {
    if (!png) {
      note('The snapshot could not be made.');
      return;
    }
    download(png, name);
    note(missing ? 'Snapshot saved as ' + name + ', with the drawing alone: ' + missing + '.' : 'Snapshot saved as ' + name + '.');
  }, 'image/png');
}
