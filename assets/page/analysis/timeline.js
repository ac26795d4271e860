// The timeline across the clip's whole length: the playhead, the marks of
// every layer, the loop shaded; click or drag to seek, hover a mark to read it.
import { v, videoOnStage } from '../core/stage.js';
import { clockTime } from '../core/time.js';
import { watchPlayhead } from '../core/playhead.js';

const timeline = document.getElementById('timeline');
timeline.innerHTML = '<div id="timeline-loop" hidden></div><div id="timeline-marks"></div>'
  + '<div id="timeline-playhead"></div><div id="timeline-tip" role="tooltip" hidden></div>';
const timelineMarks = document.getElementById('timeline-marks');
const timelineLoop = document.getElementById('timeline-loop');
const timelinePlayhead = document.getElementById('timeline-playhead');
const timelineTip = document.getElementById('timeline-tip');
// name -> () => [{ start, end, colour, label, kind }]
const timelineLayers = new Map();
// The shaded range: () => { start, end } or null.
let timelineShade = () => null;

export function setTimelineShade(range) {
  timelineShade = range;
  refreshTimeline();
}

export function addTimelineLayer(name, marks) {
  timelineLayers.set(name, marks);
  refreshTimeline();
}

export function clipLength() {
  return Number.isFinite(v.duration) && v.duration > 0 ? v.duration : 0;
}

function percentOf(seconds, length) {
  return (100 * Math.min(Math.max(seconds / length, 0), 1)).toFixed(3) + '%';
}

// The marks are laid out anew only when work, filter or length change.
export function refreshTimeline() {
  const length = clipLength();
  const marks = [];
  if (length && videoOnStage()) {
    for (const [layer, of] of timelineLayers) {
      for (const mark of of()) {
        const element = document.createElement('div');
        element.className = 'mark' + (mark.kind === 'drawing' ? ' drawing-mark' : '');
        element.dataset.layer = layer;
        element.style.left = percentOf(mark.start, length);
        element.style.width = 'calc(' + percentOf(mark.end - mark.start, length) + ' + 2px)';
        element.style.background = mark.colour;
        element.dataset.tip = mark.label;
        marks.push(element);
      }
    }
  }
  timelineMarks.replaceChildren(...marks);
  const shade = length ? timelineShade() : null;
  timelineLoop.hidden = !shade;
  if (shade) {
    timelineLoop.style.left = percentOf(shade.start, length);
    timelineLoop.style.width = percentOf(shade.end - shade.start, length);
  }
  timeline.setAttribute('aria-valuemax', String(Math.floor(length)));
  secondAt = null;
  movePlayhead(v.currentTime);
}

let playheadAt = null;
let secondAt = null;
// Written only when the playhead moves by a whole pixel, and the slider's
// value when it passes a whole second.
function movePlayhead(time) {
  const length = clipLength();
  const at = length ? Math.round(Math.min(time / length, 1) * timeline.clientWidth) : 0;
  if (at !== playheadAt) {
    playheadAt = at;
    timelinePlayhead.style.transform = 'translateX(' + at + 'px)';
  }
  const second = Math.floor(Math.min(time, length));
  if (second !== secondAt) {
    secondAt = second;
    timeline.setAttribute('aria-valuenow', String(second));
    timeline.setAttribute('aria-valuetext', clockTime(second) + ' of ' + clockTime(length));
  }
}
watchPlayhead(movePlayhead);
v.addEventListener('durationchange', refreshTimeline);
v.addEventListener('emptied', refreshTimeline);
document.addEventListener('workload', refreshTimeline);
document.addEventListener('workchange', refreshTimeline);
window.addEventListener('resize', () => {
  playheadAt = null;
  movePlayhead(v.currentTime);
});

function seekToPointer(event) {
  const length = clipLength();
  if (!length || !videoOnStage()) {
    return;
  }
  const box = timeline.getBoundingClientRect();
  v.currentTime = Math.min(Math.max((event.clientX - box.left) / box.width, 0), 1) * length;
}

let timelineDragging = false;
timeline.addEventListener('pointerdown', (event) => {
  if (event.button !== 0) {
    return;
  }
  timelineDragging = true;
  timeline.setPointerCapture(event.pointerId);
  seekToPointer(event);
});
timeline.addEventListener('pointermove', (event) => {
  if (timelineDragging) {
    seekToPointer(event);
  }
  showMarkTip(event);
});
for (const type of ['pointerup', 'pointercancel']) {
  timeline.addEventListener(type, () => {
    timelineDragging = false;
  });
}
timeline.addEventListener('pointerleave', () => {
  timelineTip.hidden = true;
});

// The topmost mark under the pointer says what it is.
function showMarkTip(event) {
  const mark = /** @type {HTMLElement | undefined} */ (document.elementsFromPoint(event.clientX, event.clientY).find((element) => element.classList.contains('mark')));
  if (!mark) {
    timelineTip.hidden = true;
    return;
  }
  if (timelineTip.textContent !== mark.dataset.tip) {
    timelineTip.textContent = mark.dataset.tip;
  }
  const box = timeline.getBoundingClientRect();
  timelineTip.style.left = Math.min(event.clientX - box.left, box.width - 200) + 'px';
  timelineTip.hidden = false;
}
