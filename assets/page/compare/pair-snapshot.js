// The compared pair as one picture: both videos as the layout shows them
// (places, fit, mirror, opacity, wipe), each with its drawings, saved as a
// PNG; the same painting makes each frame of the pair's clip.
import { note, stage, v } from '../core/stage.js';
import { clockTime } from '../core/time.js';
import { download } from '../core/download.js';
import { currentFrame, drawShown } from '../drawing/telestrator.js';
import { drawDrawings } from '../drawing/shapes.js';
import { compareBar, second } from './compare.js';
import { secondFrame, secondShown } from './pair-drawings.js';

// Where a video's picture lies in its box, as object-fit puts it.
function pictureBox(video) {
  const box = video.getBoundingClientRect();
  const style = getComputedStyle(video);
  const pick = style.objectFit === 'contain' ? Math.min : Math.max;
  const scale = pick(box.width / video.videoWidth, box.height / video.videoHeight);
  const [width, height] = [video.videoWidth * scale, video.videoHeight * scale];
  return { box, width, height, x: box.left + (box.width - width) / 2, y: box.top + (box.height - height) / 2, style };
}

// Each video's drawings, in its frame's drawing units.
const DRAWN = new Map([
  [v, { frame: currentFrame, draw: (pen) => drawShown(pen) }],
  [second, { frame: secondFrame, draw: (pen) => drawDrawings(pen, secondShown(), secondFrame()) }]
]);

// Each video clipped to its box (and to the wipe's), mirrored and faded as
// shown, its drawings over it; origin is the stage's box, scale the
// picture's pixels a layout pixel.
function drawVideo(pen, video, origin, scale) {
  if (!(video.videoWidth > 0)) {
    return;
  }
  const { box, width, height, x, y, style } = pictureBox(video);
  pen.save();
  pen.scale(scale, scale);
  pen.beginPath();
  const clip = /inset\(0px (\S+) 0px (\S+)\)/.exec(style.clipPath);
  const [right, left] = clip ? [clip[1], clip[2]].map((inset) => (inset.endsWith('%') ? parseFloat(inset) / 100 * box.width : parseFloat(inset))) : [0, 0];
  const mirrored = style.transform !== 'none';
  const [cutLeft, cutRight] = mirrored ? [right, left] : [left, right];
  pen.rect(box.left - origin.left + cutLeft, box.top - origin.top, box.width - cutLeft - cutRight, box.height);
  pen.clip();
  pen.globalAlpha = Number(style.opacity);
  if (mirrored) {
    pen.translate(2 * (box.left - origin.left) + box.width, 0);
    pen.scale(-1, 1);
  }
  pen.drawImage(video, x - origin.left, y - origin.top, width, height);
  const drawn = DRAWN.get(video);
  const units = width / drawn.frame().width;
  pen.translate(x - origin.left, y - origin.top);
  pen.scale(units, units);
  drawn.draw(pen);
  pen.restore();
}

// The pictures' part of the stage, without the bar, in layout pixels.
export function pairArea() {
  const origin = stage.getBoundingClientRect();
  return { origin, width: origin.width, height: origin.height - compareBar.getBoundingClientRect().height };
}

// The pair as the stage shows it now onto pen, scale canvas pixels a layout pixel.
/** @param {CanvasRenderingContext2D} pen @param {number} [scale] */
export function paintPair(pen, scale = 1) {
  const { origin } = pairArea();
  pen.fillStyle = '#000';
  pen.fillRect(0, 0, pen.canvas.width, pen.canvas.height);
  // Bottom first, as the stage stacks them.
  const videos = [v, second].sort((a, b) => Number(getComputedStyle(a).zIndex) - Number(getComputedStyle(b).zIndex));
  videos.forEach((video) => drawVideo(pen, video, origin, scale));
}

// A loaded video without a picture to draw: Firefox has none while it seeks.
const pictureMissing = (video) => video.videoWidth > 0 && video.readyState < HTMLMediaElement.HAVE_CURRENT_DATA;

export function pairDrawable() {
  return ![v, second].some(pictureMissing);
}

// Taken once both have their pictures, so a step just made shows in it.
export function savePairSnapshot() {
  if (!pairDrawable()) {
    const waiting = [v, second].find(pictureMissing);
    const ready = () => {
      waiting.removeEventListener('canplay', ready);
      waiting.removeEventListener('seeked', ready);
      savePairSnapshot();
    };
    waiting.addEventListener('canplay', ready);
    waiting.addEventListener('seeked', ready);
    return;
  }
  const { width, height } = pairArea();
  const picture = document.createElement('canvas');
  picture.width = Math.round(width);
  picture.height = Math.round(height);
  paintPair(picture.getContext('2d'));
  try {
    picture.toBlob((blob) => download(blob, 'replay-pair-' + clockTime(v.currentTime).replace(':', '-') + '.png'), 'image/png');
  } catch {
    // A clip from a site that does not allow it taints the picture.
    note('The pair cannot be saved as a picture: a clip from another site does not allow it.');
  }
}

const button = document.createElement('button');
button.type = 'button';
button.textContent = '📷 Pair';
button.title = 'Save a snapshot of the pair as shown';
button.setAttribute('aria-label', button.title);
button.addEventListener('click', savePairSnapshot);
compareBar.querySelector('.compare-row').appendChild(button);
