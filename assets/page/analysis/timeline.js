// The timeline across the clip's whole length: the playhead, the marks of
// every layer, the loop shaded; click or drag to seek, hover a mark to read it.
// The marks are drawn on a canvas, so thousands of them cost no page nodes.
import { v, videoOnStage } from '../core/stage.js';
import { clockTime } from '../core/time.js';
import { watchPlayhead } from '../core/playhead.js';

const timeline = document.getElementById('timeline');
timeline.innerHTML = '<div id="timeline-loop" hidden></div><canvas id="timeline-marks"></canvas>'
  + '<div id="timeline-playhead"></div><div id="timeline-tip" role="tooltip" hidden></div>';
const timelineMarks = /** @type {HTMLCanvasElement} */ (document.getElementById('timeline-marks'));
const marksPen = timelineMarks.getContext('2d');
const timelineLoop = document.getElementById('timeline-loop');
const timelinePlayhead = document.getElementById('timeline-playhead');
const timelineTip = document.getElementById('timeline-tip');
// A layer's items are read through its own accessors, so that thousands of
// events are drawn as they are kept, with no mark made for each; label gives
// an item's tip, made only when it is hovered.
/**
 * @typedef {object} Layer
 * @property {() => readonly any[]} items
 * @property {(item: any) => number} start
 * @property {(item: any) => number} end
 * @property {(item: any) => string} colour
 * @property {(item: any) => string} label
 * @property {'event' | 'drawing'} kind
 */
/** @type {Map<string, Layer>} */
const timelineLayers = new Map();
/** @type {Map<string, readonly any[]>} the items of each layer as last asked for */
const layerMarks = new Map();
// Drawings' marks stand in a band along the top, over the events'.
const DRAWING_BAND = [0, 6];
const EVENT_BAND = [3, 3];
const MIN_MARK_WIDTH = 2;
// The strip's size in CSS pixels; the marks' canvas covers it.
let stripSize = { width: 0, height: 0 };
// The shaded range: () => { start, end } or null.
let timelineShade = () => null;

export function setTimelineShade(range) {
  timelineShade = range;
  refreshTimeline();
}

/** @param {string} name @param {Layer} layer */
export function addTimelineLayer(name, layer) {
  timelineLayers.set(name, layer);
  layerMarks.delete(name);
  refreshTimeline();
}

// A layer's marks are asked for again only once its part of the work has
// changed (a code's colour is its events' colour).
/** @param {string} [part] the part that changed, or none for all */
function forgetMarks(part) {
  if (part === undefined) {
    layerMarks.clear();
  } else {
    layerMarks.delete(part === 'codes' ? 'events' : part);
  }
}

/** @param {string} name @param {Layer} layer */
function layerItems(name, layer) {
  let items = layerMarks.get(name);
  if (!items) {
    items = layer.items();
    layerMarks.set(name, items);
  }
  return items;
}

export function clipLength() {
  return Number.isFinite(v.duration) && v.duration > 0 ? v.duration : 0;
}

function percentOf(seconds, length) {
  return (100 * Math.min(Math.max(seconds / length, 0), 1)).toFixed(3) + '%';
}

// Draws every mark at whole device pixels: each column of a band takes the
// colour of the latest mark over it, so thousands of marks cost one pass and
// a fill per run of columns.
function drawMarks(length) {
  const scale = devicePixelRatio || 1;
  const { width, height } = stripSize;
  if (timelineMarks.width !== Math.round(width * scale) || timelineMarks.height !== Math.round(height * scale)) {
    timelineMarks.width = Math.round(width * scale);
    timelineMarks.height = Math.round(height * scale);
  }
  marksPen.setTransform(1, 0, 0, 1, 0, 0);
  marksPen.clearRect(0, 0, timelineMarks.width, timelineMarks.height);
  if (!length || !videoOnStage() || !width) {
    return;
  }
  const columns = timelineMarks.width;
  /** @type {string[]} index - 1 -> colour */
  const colours = [];
  /** @type {Map<string, number>} */
  const colourIndex = new Map();
  // The events' band, then the drawings' over it: a colour's index per column.
  const bands = [new Uint16Array(columns), new Uint16Array(columns)];
  const perSecond = width / length;
  for (const [name, layer] of timelineLayers) {
    const band = bands[layer.kind === 'drawing' ? 1 : 0];
    for (const item of layerItems(name, layer)) {
      const colour = layer.colour(item);
      let index = colourIndex.get(colour);
      if (index === undefined) {
        index = colours.push(colour);
        colourIndex.set(colour, index);
      }
      const left = Math.min(Math.max(layer.start(item) * perSecond, 0), width);
      const right = Math.max(left + MIN_MARK_WIDTH, Math.min(Math.max(layer.end(item) * perSecond, 0), width) + MIN_MARK_WIDTH);
      const from = Math.round(left * scale);
      band.fill(index, from, Math.max(from + 1, Math.round(right * scale)));
    }
  }
  // Each run is ringed in the text colour, which stands out from the track in
  // every theme whatever the mark's own colour; the ring of a run covers the
  // edge of the one before, which sets the two apart, and a drawing's sets it
  // off from the events below.
  const ink = getComputedStyle(timeline).color;
  const ring = Math.max(1, Math.round(scale));
  for (const drawing of [false, true]) {
    const [top, bottom] = drawing ? DRAWING_BAND : [EVENT_BAND[0], height - EVENT_BAND[1]];
    const y = Math.round(top * scale);
    const h = Math.round((bottom - top) * scale);
    const band = bands[drawing ? 1 : 0];
    for (let x = 0; x < columns;) {
      const index = band[x];
      const from = x;
      while (x < columns && band[x] === index) {
        x++;
      }
      if (!index) {
        continue;
      }
      marksPen.fillStyle = ink;
      marksPen.fillRect(from - ring, y - ring, x - from + 2 * ring, h + 2 * ring);
      marksPen.fillStyle = colours[index - 1];
      marksPen.fillRect(from, y, x - from, h);
    }
  }
}

// The marks are drawn anew only when work, filter, length or size change.
export function refreshTimeline() {
  const length = clipLength();
  drawMarks(length);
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
  const at = length ? Math.round(Math.min(time / length, 1) * stripSize.width) : 0;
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
// A drawing held until cleared is marked to the clip's end.
for (const type of ['durationchange', 'emptied']) {
  v.addEventListener(type, () => {
    forgetMarks();
    refreshTimeline();
  });
}
document.addEventListener('workload', () => {
  forgetMarks();
  refreshTimeline();
});
document.addEventListener('workchange', (event) => {
  forgetMarks(/** @type {CustomEvent} */ (event).detail.part);
  refreshTimeline();
});
document.addEventListener('eventfilter', () => forgetMarks('events'));
// Its size changes with the window and when the stage goes full screen.
// Kept as the observer tells it, so that drawing, which follows every change
// of the work, never makes the browser lay out the page before its time.
new ResizeObserver(([entry]) => {
  stripSize = { width: entry.contentRect.width, height: entry.contentRect.height };
  playheadAt = null;
  refreshTimeline();
}).observe(timeline);

function seekToPointer(event) {
  const length = clipLength();
  if (!length || !videoOnStage()) {
    return;
  }
  const box = timeline.getBoundingClientRect();
  v.currentTime = Math.min(Math.max((event.clientX - box.left) / box.width, 0), 1) * length;
}

// Reached by Tab, the timeline takes its own keys: arrows a second (Shift:
// ten), Home and End the clip's ends; they go no further, so the page's own
// arrow keys do not also jump.
const TIMELINE_KEYS = {
  ArrowLeft: (time, shift) => time - (shift ? 10 : 1),
  ArrowRight: (time, shift) => time + (shift ? 10 : 1),
  ArrowDown: (time, shift) => time - (shift ? 10 : 1),
  ArrowUp: (time, shift) => time + (shift ? 10 : 1),
  Home: () => 0,
  End: (time, shift, length) => length
};
timeline.addEventListener('keydown', (event) => {
  const move = TIMELINE_KEYS[event.key];
  const length = clipLength();
  if (!move || event.ctrlKey || event.altKey || event.metaKey || !length || !videoOnStage()) {
    return;
  }
  event.preventDefault();
  event.stopPropagation();
  v.currentTime = Math.min(Math.max(move(v.currentTime, event.shiftKey, length), 0), length);
});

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

// The mark under the pointer: a drawing's over the events', the latest on
// top, as its layer and item.
/** @returns {{ layer: Layer, item: any } | null} */
function markAt(event) {
  const length = clipLength();
  const box = timelineMarks.getBoundingClientRect();
  if (!length || !videoOnStage() || !box.width) {
    return null;
  }
  const x = event.clientX - box.left;
  const y = event.clientY - box.top;
  const perSecond = box.width / length;
  let found = null;
  for (const drawing of [false, true]) {
    const [top, bottom] = drawing ? DRAWING_BAND : [EVENT_BAND[0], box.height - EVENT_BAND[1]];
    if (y < top || y > bottom) {
      continue;
    }
    for (const [name, layer] of timelineLayers) {
      if ((layer.kind === 'drawing') !== drawing) {
        continue;
      }
      for (const item of layerItems(name, layer)) {
        const left = Math.min(Math.max(layer.start(item) * perSecond, 0), box.width);
        const right = Math.max(left + MIN_MARK_WIDTH, Math.min(Math.max(layer.end(item) * perSecond, 0), box.width) + MIN_MARK_WIDTH);
        if (x >= left && x <= right) {
          found = { layer, item };
        }
      }
    }
  }
  return found;
}

// The topmost mark under the pointer says what it is.
function showMarkTip(event) {
  const hit = markAt(event);
  if (!hit) {
    timelineTip.hidden = true;
    return;
  }
  const label = hit.layer.label(hit.item);
  if (timelineTip.textContent !== label) {
    timelineTip.textContent = label;
  }
  const strip = timeline.getBoundingClientRect();
  timelineTip.style.left = Math.min(event.clientX - strip.left, strip.width - 200) + 'px';
  timelineTip.hidden = false;
}
