// The replay panel: its five buttons and their notes, the slow replay, and
// stepping one frame at a time with the clip's own frame length.
const panelButtons = document.querySelectorAll('#panel .item');

function slowReplay() {
  v.currentTime = Math.max(0, v.currentTime - 10);
  v.playbackRate = 0.25;
  start();
}

const PANEL_ACTIONS = [
  slowReplay,
  toggleDrawingMode,
  clearDrawing,
  () => v.pause(),
  () => {
    v.playbackRate = 0.25;
  }
];
function pressPanelButton(i) {
  note(panelButtons[i].textContent + ' — active');
  if (PANEL_ACTIONS[i]) {
    PANEL_ACTIONS[i]();
  }
}
panelButtons.forEach((button, i) => {
  button.addEventListener('click', () => pressPanelButton(i));
});

const FALLBACK_FRAME_SECONDS = 1 / 30;
// Times closer than this are one frame's, rounded.
const SAME_FRAME_SECONDS = 0.001;
// The clip's time from one frame to the next, once seen.
let frameSeconds = null;
let lastFrameTime = null;

// Frames lie whole steps apart however many go by between two calls, or a
// seek, so the least gap seen between two frames shown is the clip's own.
function watchFrames(now, frame) {
  const gap = frame.mediaTime - lastFrameTime;
  if (lastFrameTime !== null && gap > SAME_FRAME_SECONDS && (frameSeconds === null || gap < frameSeconds)) {
    frameSeconds = gap;
  }
  lastFrameTime = frame.mediaTime;
  v.requestVideoFrameCallback(watchFrames);
}
if ('requestVideoFrameCallback' in v) {
  v.requestVideoFrameCallback(watchFrames);
  // Another source may have another frame rate.
  v.addEventListener('emptied', () => {
    frameSeconds = null;
    lastFrameTime = null;
  });
}

function stepFrame(direction) {
  v.pause();
  v.currentTime += direction * (frameSeconds ?? FALLBACK_FRAME_SECONDS);
}
