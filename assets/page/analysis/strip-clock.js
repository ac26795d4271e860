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
// The text is in a box of its own fixed size, so that writing it at every
// frame lays out and paints that box alone, not the page around it.
const face = document.createElement('span');
face.className = 'strip-clock-face';
clock.append(face);
document.getElementById('drawer-toggle').after(clock);

/** @param {number} time */
function showTime(time) {
  const text = preciseTime(time);
  if (face.textContent !== text) {
    face.textContent = text;
  }
}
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
      showTime(v.paused ? v.currentTime : frame.mediaTime);
      followFrames();
    });
  } else {
    frameWatch = requestAnimationFrame(() => {
      frameWatch = null;
      showTime(v.currentTime);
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
