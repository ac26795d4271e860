// The timeline across the clip's whole length: the playhead, the marks of
// every layer, the loop shaded; click or drag to seek, hover a mark to read it.
// The marks are drawn on a canvas, so thousands of them cost no page nodes.
import { v, videoOnStage } from '../core/stage.js';
import { clockTime } from '../core/time.js';
import { watchPlayhead } from '../core/playhead.js';
import { countBefore } from '../core/sorted.js';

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

// What the canvas shows, kept so that a change of a few events redraws only
// the columns they cover: each band's colour index per device-pixel column.
/**
 * @typedef {object} Drawn
 * @property {number} length
 * @property {number} width
 * @property {number} height
 * @property {number} scale
 * @property {string} ink
 * @property {string[]} colours index - 1 -> colour
 * @property {Map<string, number>} colourIndex
 * @property {Uint16Array[]} bands the events' band, then the drawings'
 * @property {Map<string, { sorted: boolean, longest: number }>} layers whether each layer's items come in start order, and the longest
 */
/** @type {Drawn | null} */
let drawn = null;

/** @param {Drawn} state @param {string} colour */
function colourNumber(state, colour) {
  let index = state.colourIndex.get(colour);
  if (index === undefined) {
    index = state.colours.push(colour);
    state.colourIndex.set(colour, index);
  }
  return index;
}

// The device-pixel columns [from, to) an item's mark covers.
/** @param {Drawn} state @param {number} start @param {number} end */
function markColumns(state, start, end) {
  const { width, length, scale } = state;
  const perSecond = width / length;
  const left = Math.min(Math.max(start * perSecond, 0), width);
  const right = Math.max(left + MIN_MARK_WIDTH, Math.min(Math.max(end * perSecond, 0), width) + MIN_MARK_WIDTH);
  const from = Math.round(left * scale);
  return [from, Math.max(from + 1, Math.round(right * scale))];
}

// Every mark at whole device pixels: each column of a band takes the colour
// of the latest mark over it, so thousands of marks cost one pass and a fill
// per run of columns.
function drawMarks(length) {
  const scale = devicePixelRatio || 1;
  const { width, height } = stripSize;
  if (timelineMarks.width !== Math.round(width * scale) || timelineMarks.height !== Math.round(height * scale)) {
    timelineMarks.width = Math.round(width * scale);
    timelineMarks.height = Math.round(height * scale);
  }
  marksPen.setTransform(1, 0, 0, 1, 0, 0);
  marksPen.clearRect(0, 0, timelineMarks.width, timelineMarks.height);
  drawn = null;
  if (!length || !videoOnStage() || !width) {
    return;
  }
  const columns = timelineMarks.width;
  /** @type {Drawn} */
  const state = { length, width, height, scale, ink: getComputedStyle(timeline).color, colours: [], colourIndex: new Map(),
    bands: [new Uint16Array(columns), new Uint16Array(columns)], layers: new Map() };
  for (const [name, layer] of timelineLayers) {
    const band = state.bands[layer.kind === 'drawing' ? 1 : 0];
    let sorted = true;
    let longest = 0;
    let before = -Infinity;
    for (const item of layerItems(name, layer)) {
      const start = layer.start(item);
      const end = layer.end(item);
      sorted &&= start >= before;
      before = start;
      longest = Math.max(longest, end - start);
      const [from, to] = markColumns(state, start, end);
      band.fill(colourNumber(state, layer.colour(item)), from, to);
    }
    state.layers.set(name, { sorted, longest });
  }
  drawn = state;
  paintColumns(state, 0, columns);
}

// Paints the runs of both bands over the columns [from, to) of the canvas.
// Each run is ringed in the text colour, which stands out from the track in
// every theme whatever the mark's own colour; the ring of a run covers the
// edge of the one before, which sets the two apart, and a drawing's sets it
// off from the events below.
/** @param {Drawn} state @param {number} from @param {number} to */
function paintColumns(state, from, to) {
  const ring = Math.max(1, Math.round(state.scale));
  const columns = state.bands[0].length;
  for (const drawing of [false, true]) {
    const [top, bottom] = drawing ? DRAWING_BAND : [EVENT_BAND[0], state.height - EVENT_BAND[1]];
    const y = Math.round(top * state.scale);
    const h = Math.round((bottom - top) * state.scale);
    const band = state.bands[drawing ? 1 : 0];
    for (let x = 0; x < columns;) {
      const index = band[x];
      const start = x;
      while (x < columns && band[x] === index) {
        x++;
      }
      if (!index || x + ring <= from || start - ring >= to) {
        continue;
      }
      marksPen.fillStyle = state.ink;
      marksPen.fillRect(start - ring, y - ring, x - start + 2 * ring, h + 2 * ring);
      marksPen.fillStyle = state.colours[index - 1];
      marksPen.fillRect(start, y, x - start, h);
    }
  }
}

// The most events a change may touch and still be drawn in place.
const FEW_EVENTS = 64;

// Redraws only the columns of the events added and removed, as a full
// redraw would draw them: the events' band there is worked out again from
// the items over it, found by their start, then those columns repainted.
/** @param {readonly { start: number, end: number }[]} changed */
function redrawEvents(changed) {
  const state = drawn;
  const columns = timelineMarks.width;
  if (!state || state.length !== clipLength() || state.width !== stripSize.width || state.height !== stripSize.height
    || state.scale !== (devicePixelRatio || 1) || columns !== state.bands[0].length || changed.length > FEW_EVENTS) {
    return false;
  }
  let from = columns;
  let to = 0;
  for (const event of changed) {
    const [a, b] = markColumns(state, event.start, event.end);
    from = Math.min(from, a);
    to = Math.max(to, b);
  }
  if (from >= to) {
    return true;
  }
  const eventLayers = [...timelineLayers].filter(([, layer]) => layer.kind !== 'drawing');
  if (eventLayers.some(([name]) => !state.layers.get(name)?.sorted)) {
    return false;
  }
  const band = state.bands[0];
  band.fill(0, from, to);
  const perSecond = state.width / state.length;
  // An item whose start lies this far before the columns cannot reach them.
  const earliest = (from / state.scale - 2 * MIN_MARK_WIDTH - 1) / perSecond;
  const latest = (to / state.scale + 1) / perSecond;
  for (const [name, layer] of eventLayers) {
    const items = layerItems(name, layer);
    const kept = state.layers.get(name);
    let longest = kept.longest;
    for (const event of changed) {
      longest = Math.max(longest, event.end - event.start);
    }
    const reach = earliest - longest;
    let at = countBefore(items, (item) => layer.start(item) < reach);
    let before = at > 0 ? layer.start(items[at - 1]) : -Infinity;
    for (; at < items.length; at++) {
      const item = items[at];
      const start = layer.start(item);
      if (start < before) {
        return false;
      }
      before = start;
      if (start > latest) {
        break;
      }
      const end = layer.end(item);
      longest = Math.max(longest, end - start);
      const [a, b] = markColumns(state, start, end);
      if (b > from && a < to) {
        band.fill(colourNumber(state, layer.colour(item)), Math.max(a, from), Math.min(b, to));
      }
    }
    kept.longest = longest;
  }
  const ring = Math.max(1, Math.round(state.scale));
  const left = Math.max(0, from - 2 * ring);
  const right = Math.min(columns, to + 2 * ring);
  marksPen.save();
  marksPen.beginPath();
  marksPen.rect(left, 0, right - left, timelineMarks.height);
  marksPen.clip();
  marksPen.clearRect(left, 0, right - left, timelineMarks.height);
  paintColumns(state, left, right);
  marksPen.restore();
  return true;
}

// The marks are drawn anew only when work, filter, length or size change.
export function refreshTimeline() {
  const length = clipLength();
  drawMarks(length);
  showShade(length);
  timeline.setAttribute('aria-valuemax', String(Math.floor(length)));
  secondAt = null;
  movePlayhead(v.currentTime);
}

function showShade(length) {
  const shade = length ? timelineShade() : null;
  timelineLoop.hidden = !shade;
  if (shade) {
    timelineLoop.style.left = percentOf(shade.start, length);
    timelineLoop.style.width = percentOf(shade.end - shade.start, length);
  }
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
  const detail = /** @type {CustomEvent} */ (event).detail;
  forgetMarks(detail.part);
  // A tag, an edit or an undo of a few events redraws only where they lie.
  if (detail.part === 'events' && detail.added && detail.removed && redrawEvents([...detail.added, ...detail.removed])) {
    showShade(clipLength());
    return;
  }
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
