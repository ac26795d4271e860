// The replay panel: its five buttons and their notes, the slow replay, and
// stepping one frame at a time with the clip's own frame length.
import { note, start, v } from '../core/stage.js';
import { clearDrawing, toggleDrawingMode } from '../drawing/telestrator.js';
import { FALLBACK_FRAME_SECONDS, frameStepTarget, learnFrameLength } from './frames.js';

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

// The clip's frame length as learnt so far, from a run of how many frames,
// and the time of one frame's start.
let frameSeconds = FALLBACK_FRAME_SECONDS;
let learntFrom = 0;
let frameOrigin = 0;
// The frames shown one after another in steady playback, as the browser tells them.
let frameRun = [];
let lastPresented = -1;
// The frames the browser had dropped as the run began: a busy machine that
// drops every other frame would otherwise teach twice the frame's length.
let droppedBefore = 0;
let frameWatch = null;
// The media time of the frame a seek brought to the screen; null until the
// browser tells it.
let shownFrame = null;
let seekWatch = null;
// Frames to step once playback shows its next frame, for keys pressed while playing.
let stepsDue = 0;
let stepWatch = null;

// Only frames shown one after the other while playing tell the length: after
// a seek some browsers give the seek's target as the frame's time, so the
// first frame after one is left out. A longer run tells it better; the
// watching stops once the length is settled, until the next source.
function watchFrames(now, frame) {
  frameWatch = null;
  const last = frameRun[frameRun.length - 1];
  const shown = { mediaTime: frame.mediaTime, presentedFrames: frame.presentedFrames };
  const dropped = v.getVideoPlaybackQuality?.().droppedVideoFrames ?? 0;
  if (v.paused || v.seeking || frame.presentedFrames <= lastPresented || dropped !== droppedBefore) {
    droppedBefore = dropped;
    frameRun = [];
  } else if (last && frame.mediaTime <= last.mediaTime) {
    frameRun = [shown];
  } else {
    frameRun.push(shown);
  }
  lastPresented = frame.presentedFrames;
  const learnt = frameRun.length >= learntFrom ? learnFrameLength(frameRun) : null;
  if (learnt) {
    frameSeconds = learnt.seconds;
    learntFrom = frameRun.length;
    frameOrigin = frameRun[frameRun.length - 1].mediaTime;
    if (learnt.settled) {
      return;
    }
  }
  frameWatch = v.requestVideoFrameCallback(watchFrames);
}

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
  frameWatch = v.requestVideoFrameCallback(watchFrames);
  v.addEventListener('seeking', () => {
    frameRun = [];
    lastPresented = Infinity;
    watchSeekFrame();
  });
  v.addEventListener('play', () => {
    shownFrame = null;
  });
  // Another source may have another frame rate.
  v.addEventListener('emptied', () => {
    frameWatch = cancelWatch(frameWatch);
    seekWatch = cancelWatch(seekWatch);
    stepWatch = cancelWatch(stepWatch);
    frameSeconds = FALLBACK_FRAME_SECONDS;
    learntFrom = 0;
    frameOrigin = 0;
    frameRun = [];
    lastPresented = -1;
    shownFrame = null;
    stepsDue = 0;
    frameWatch = v.requestVideoFrameCallback(watchFrames);
  });
}

function stepFrom(shown, frames) {
  v.pause();
  v.currentTime = frameStepTarget(shown, { seconds: frameSeconds, origin: frameOrigin }, frames);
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
