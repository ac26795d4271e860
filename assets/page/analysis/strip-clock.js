// The clock in the analysis strip: the playhead's time to the millisecond,
// following every frame shown while the analysis layer is open and playing.
import { v } from '../core/stage.js';
import { preciseTime } from '../core/time.js';
import { watchPlayhead } from '../core/playhead.js';
import { drawerOpen } from './drawer.js';

const clock = document.createElement('span');
clock.id = 'strip-clock';
clock.setAttribute('role', 'timer');
clock.setAttribute('aria-label', 'Playhead');
// The face is drawn on a canvas of its own, so that following every frame
// costs no style or layout; the text, for assistive technology and for
// reading, follows the seeks, pauses and few updates a second.
const face = document.createElement('canvas');
face.className = 'strip-clock-face';
face.setAttribute('aria-hidden', 'true');
const text = document.createElement('span');
text.className = 'strip-clock-text';
clock.append(face, text);
document.getElementById('drawer-toggle').after(clock);
const pen = face.getContext('2d');

// The face's size as the resize observer last told it, so that reading it
// never makes the browser lay out the page before its time.
let faceSize = { width: 0, height: 0 };
// The face's size in device pixels, and the clock's own font and colour.
/** @type {{ width: number, height: number, font: string, colour: string, cells: Map<string, number> }} */
let look = { width: 0, height: 0, font: '', colour: '', cells: new Map() };
let drawn = '';

function readLook() {
  const style = getComputedStyle(clock);
  const scale = devicePixelRatio || 1;
  const font = `${style.fontStyle} ${style.fontWeight} ${parseFloat(style.fontSize) * scale}px ${style.fontFamily}`;
  const width = Math.round(faceSize.width * scale);
  const height = Math.round(faceSize.height * scale);
  if (font !== look.font || style.color !== look.colour || width !== look.width || height !== look.height) {
    if (face.width !== width || face.height !== height) {
      face.width = width;
      face.height = height;
    }
    // Set once here, as a new size clears them: Chromium works out the
    // page's pending style for every font set, and for every text drawn in
    // the direction inherited, so a frame needs none.
    pen.font = font;
    pen.direction = 'ltr';
    pen.fillStyle = style.color;
    pen.textAlign = 'center';
    pen.textBaseline = 'middle';
    // Digits each in a cell of the widest, so the face stands still as it
    // counts; the separators their own widths, measured once.
    const digit = Math.max(...'0123456789'.split('').map((d) => pen.measureText(d).width));
    const cells = new Map([...'0123456789'].map((d) => [d, digit]));
    for (const c of ':.') {
      cells.set(c, pen.measureText(c).width);
    }
    look = { width, height, font, colour: style.color, cells };
    drawn = '';
  }
}

let shownLast = '';

/** @param {string} shown */
function drawFace(shown) {
  shownLast = shown;
  if (shown === drawn || !look.width) {
    return;
  }
  drawn = shown;
  pen.clearRect(0, 0, look.width, look.height);
  const cells = [...shown].map((c) => look.cells.get(c) ?? pen.measureText(c).width);
  let x = (look.width - cells.reduce((sum, w) => sum + w, 0)) / 2;
  [...shown].forEach((c, i) => {
    pen.fillText(c, x + cells[i] / 2, look.height / 2);
    x += cells[i];
  });
}

/** @param {number} time @param {boolean} [withText] */
function showTime(time, withText = true) {
  const shown = preciseTime(time);
  if (withText) {
    readLook();
    if (text.textContent !== shown) {
      text.textContent = shown;
    }
  }
  drawFace(shown);
}
// Drawn again at a new size, and in a theme's or skin's colours.
let lookCheck = 0;
function lookAgain() {
  if (!lookCheck) {
    lookCheck = requestAnimationFrame(() => {
      lookCheck = 0;
      readLook();
      drawFace(shownLast);
    });
  }
}
new ResizeObserver(([entry]) => {
  faceSize = { width: entry.contentRect.width, height: entry.contentRect.height };
  lookAgain();
}).observe(face);
new MutationObserver(lookAgain).observe(document.documentElement, { attributes: true, attributeFilter: ['style', 'class'] });
new MutationObserver(lookAgain).observe(document.body, { attributes: true, attributeFilter: ['class'] });
// Written only while it can be seen: at the page's foot, out of sight, it
// costs playback nothing.
let inSight = false;
new IntersectionObserver(([entry]) => {
  inSight = entry.isIntersecting;
  if (inSight) {
    showTime(v.currentTime);
    followFrames();
  }
}).observe(clock);
// Seeks, pauses and the few updates a second of playback.
watchPlayhead((time) => {
  if (inSight) {
    showTime(time);
  }
});
showTime(v.currentTime);

// Frames as they are shown, each with its own time, where the browser tells it.
let frameWatch = null;
function followFrames() {
  if (frameWatch !== null || v.paused || !drawerOpen() || !inSight) {
    return;
  }
  if ('requestVideoFrameCallback' in v) {
    frameWatch = v.requestVideoFrameCallback((now, frame) => {
      frameWatch = null;
      showTime(v.paused ? v.currentTime : frame.mediaTime, v.paused);
      followFrames();
    });
  } else {
    frameWatch = requestAnimationFrame(() => {
      frameWatch = null;
      showTime(v.currentTime, v.paused);
      followFrames();
    });
  }
}
for (const type of ['play', 'playing']) {
  v.addEventListener(type, followFrames);
}
document.addEventListener('drawerchange', followFrames);
// A new source may never show the frame asked for on the old one.
v.addEventListener('emptied', () => {
  if (frameWatch !== null) {
    ('cancelVideoFrameCallback' in v ? v.cancelVideoFrameCallback(frameWatch) : cancelAnimationFrame(frameWatch));
    frameWatch = null;
  }
});
