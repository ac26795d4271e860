// The replay panel: its five buttons and their notes, the slow replay, and
// stepping one frame at a time with the clip's own frame length.
import { note, start, v } from '../core/stage.js';
import { clearDrawing, toggleDrawingMode } from '../drawing/telestrator.js';
import { frameStepTarget } from './frames.js';
import { frameOrigin, frameSeconds, learnFrameLength } from './frame-length.js';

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

// A step is one of the clip's own frames, learnt as it plays.
learnFrameLength(v);

// The media time of the frame a seek brought to the screen; null until the
// browser tells it.
let shownFrame = null;
let seekWatch = null;
// Frames to step once playback shows its next frame, for keys pressed while playing.
let stepsDue = 0;
let stepWatch = null;

function watchSeekFrame() {
  shownFrame = null;
  if (seekWatch !== null) {
    v.cancelVideoFrameCallback(seekWatch);
  }
  seekWatch = v.requestVideoFrameCallback((now, frame) => {
    seekWatch = null;
    if (!v.seeking) {
      shownFrame = frame.mediaTime;
    }
  });
}

function cancelWatch(id) {
  if (id !== null) {
    v.cancelVideoFrameCallback(id);
  }
  return null;
}

if ('requestVideoFrameCallback' in v) {
  v.addEventListener('seeking', watchSeekFrame);
  v.addEventListener('play', () => {
    shownFrame = null;
  });
  // Another source's frames are another's.
  v.addEventListener('emptied', () => {
    seekWatch = cancelWatch(seekWatch);
    stepWatch = cancelWatch(stepWatch);
    shownFrame = null;
    stepsDue = 0;
  });
}

function stepFrom(shown, frames) {
  v.pause();
  v.currentTime = frameStepTarget(shown, { seconds: frameSeconds(v), origin: frameOrigin(v) }, frames);
}

// Steps from the frame on the screen: while playing, from the next one shown,
// where the browser tells which that is; paused, from the one a seek brought,
// else from the current time.
export function stepFrame(direction) {
  if (!v.paused && v.readyState >= v.HAVE_FUTURE_DATA && 'requestVideoFrameCallback' in v) {
    stepsDue += direction;
    stepWatch ??= v.requestVideoFrameCallback((now, frame) => {
      stepWatch = null;
      const frames = stepsDue;
      stepsDue = 0;
      stepFrom(frame.mediaTime, frames);
    });
    return;
  }
  stepWatch = cancelWatch(stepWatch);
  stepsDue = 0;
  stepFrom(v.paused && !v.seeking && shownFrame !== null ? shownFrame : v.currentTime, direction);
}
