// The replay panel: its five buttons and their notes, the slow replay, and
// stepping one frame at a time with the clip's own frame length.
import { note, start, v } from '../core/stage.js';
import { clearDrawing, toggleDrawingMode } from '../drawing/telestrator.js';

function slowReplay() {
  v.currentTime = Math.max(0, v.currentTime - 10);
  v.playbackRate = 0.25;
  start();
}

// Each panel button names its action in its data-action attribute.
const PANEL_ACTIONS = {
  replay: slowReplay,
  draw: toggleDrawingMode,
  clear: clearDrawing,
  freeze: () => v.pause(),
  slow: () => {
    v.playbackRate = 0.25;
  }
};

/** @param {string} action */
function panelButton(action) {
  return /** @type {HTMLButtonElement} */ (document.querySelector('#panel .item[data-action="' + action + '"]'));
}

// As a click on the button: its note, then its action.
export function pressPanelButton(action) {
  note(panelButton(action).textContent + ' — active');
  PANEL_ACTIONS[action]();
}
for (const action of Object.keys(PANEL_ACTIONS)) {
  panelButton(action).addEventListener('click', () => pressPanelButton(action));
}

const FALLBACK_FRAME_SECONDS = 1 / 30;
// Two frame gaps this close are one length, rounded.
const SAME_GAP_SECONDS = 1e-4;
// A time this little (in frames) short of a frame's start is that frame, rounded.
const FRAME_ROUNDING = 1e-6;
// The clip's time from one frame to the next and the time of one frame's
// start, once learnt; null until then.
let frameSeconds = null;
let frameOrigin = 0;
// The frame shown last in steady playback, and the gap before it.
let lastFrame = null;
let lastGap = null;
let frameWatch = null;

// Only frames shown one after the other while playing tell the length: after
// a seek some browsers give the seek's target as the frame's time. Two equal
// gaps in a row settle it, and the watching stops until the next source.
function watchFrames(now, frame) {
  frameWatch = null;
  if (!v.paused && !v.seeking && lastFrame && frame.presentedFrames === lastFrame.presentedFrames + 1) {
    const gap = frame.mediaTime - lastFrame.mediaTime;
    if (gap > 0 && lastGap !== null && Math.abs(gap - lastGap) < SAME_GAP_SECONDS) {
      frameSeconds = gap;
      frameOrigin = frame.mediaTime % gap;
      return;
    }
    lastGap = gap;
  } else {
    lastGap = null;
  }
  lastFrame = frame;
  frameWatch = v.requestVideoFrameCallback(watchFrames);
}

if ('requestVideoFrameCallback' in v) {
  frameWatch = v.requestVideoFrameCallback(watchFrames);
  v.addEventListener('seeking', () => {
    lastFrame = null;
  });
  // Another source may have another frame rate.
  v.addEventListener('emptied', () => {
    if (frameWatch !== null) {
      v.cancelVideoFrameCallback(frameWatch);
    }
    frameSeconds = null;
    frameOrigin = 0;
    lastFrame = null;
    lastGap = null;
    frameWatch = v.requestVideoFrameCallback(watchFrames);
  });
}

// Lands in the middle of the frame before or after the one shown, so that
// rounding of the time either way still shows that frame.
export function stepFrame(direction) {
  const length = frameSeconds ?? FALLBACK_FRAME_SECONDS;
  const shown = Math.floor((v.currentTime - frameOrigin) / length + FRAME_ROUNDING);
  v.pause();
  v.currentTime = Math.max(0, frameOrigin + (shown + direction + 0.5) * length);
}
