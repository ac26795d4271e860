// The timeline by code, opened from the drawer: a lane per code with its name
// and colour, a ruler, zoom and scroll that follow the playhead, the time and
// the event under the pointer, and an event's start or end dragged to trim it.
import { v, videoOnStage } from '../core/stage.js';
import { addShortcuts } from '../core/shortcuts.js';
import { watchPlayhead } from '../core/playhead.js';
import { clockTime } from '../core/time.js';
import { codeColour, codes } from './codes.js';
import { eventTime } from './event-model.js';
import { labelName } from './label-model.js';
import { editEvent, shownEvents } from './events.js';
import { clipLength } from './timeline.js';
import {
  ZOOM_STEP, clampView, edgeNear, followTime, laneNames, rulerTicks, scrollView, tickLabel, trimmed, viewScale, zoomView
} from './lanes-model.js';

/** @typedef {import('./events.js').KeptEvent} KeptEvent */

const RULER_HEIGHT = 16;
const LANE_HEIGHT = 14;
const NAMES_WIDTH = 84;
// How near an event's edge the pointer must be to take it, in pixels.
const EDGE_REACH = 4;
const GONE_LANE = 'Codes removed';

const toggle = document.createElement('button');
toggle.type = 'button';
toggle.id = 'lanes-toggle';
toggle.setAttribute('aria-expanded', 'false');
toggle.setAttribute('aria-controls', 'lanes-box');
toggle.textContent = '▦ By code';
toggle.title = 'The timeline by code: zoom with = and - or Ctrl and the wheel, 0 for the whole match';
document.querySelector('#events .events-head').appendChild(toggle);

const box = document.createElement('div');
box.id = 'lanes-box';
box.hidden = true;
box.innerHTML = '<canvas id="lanes" role="img" aria-label="Events by code"></canvas><div id="lanes-tip" role="tooltip" hidden></div>';
document.getElementById('drawer-body').insertBefore(box, document.getElementById('drawer-main'));
const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('lanes'));
const pen = canvas.getContext('2d');
const tip = document.getElementById('lanes-tip');

/** @type {import('./lanes-model.js').View} */
let view = { start: 0, span: 0 };
// The edge being dragged: { event, edge, time }, or null.
let trim = null;
let seeking = false;

function shown() {
  return !box.hidden && videoOnStage() && clipLength() > 0;
}

function openLanes(open) {
  box.hidden = !open;
  toggle.setAttribute('aria-expanded', String(open));
  if (open) {
    view = clampView(view.span ? view : { start: 0, span: clipLength() }, clipLength());
    draw();
  }
}
toggle.addEventListener('click', () => openLanes(box.hidden));

function lanes() {
  return laneNames(codes, shownEvents());
}

function geometry() {
  const width = canvas.clientWidth;
  return { width, scale: viewScale(view, NAMES_WIDTH, width - NAMES_WIDTH) };
}

function draw() {
  if (!shown()) {
    return;
  }
  const names = lanes();
  const height = RULER_HEIGHT + names.length * LANE_HEIGHT;
  canvas.style.height = height + 'px';
  const ratio = devicePixelRatio || 1;
  const width = canvas.clientWidth;
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  pen.setTransform(ratio, 0, 0, ratio, 0, 0);
  pen.clearRect(0, 0, width, height);
  const { scale } = geometry();
  const ink = getComputedStyle(box).color;
  pen.font = '11px system-ui, sans-serif';
  pen.textBaseline = 'middle';
  // The ruler: a tick and its time at each round step in view.
  const { step, times } = rulerTicks(view, width - NAMES_WIDTH);
  pen.fillStyle = ink;
  pen.globalAlpha = 0.5;
  for (const time of times) {
    pen.fillRect(Math.round(scale.x(time)), RULER_HEIGHT - 5, 1, 5 + names.length * LANE_HEIGHT);
  }
  pen.globalAlpha = 1;
  for (const time of times) {
    pen.fillText(tickLabel(time, step), scale.x(time) + 3, RULER_HEIGHT / 2);
  }
  // The lanes' names, each in its code's colour.
  names.forEach((name, i) => {
    const y = RULER_HEIGHT + i * LANE_HEIGHT;
    pen.fillStyle = ink;
    pen.fillRect(0, y + 1, 6, LANE_HEIGHT - 2);
    pen.fillStyle = name === null ? codeColour('') : codeColour(name);
    pen.fillRect(1, y + 2, 4, LANE_HEIGHT - 4);
    pen.fillStyle = ink;
    pen.fillText(name ?? GONE_LANE, 8, y + LANE_HEIGHT / 2, NAMES_WIDTH - 12);
  });
  pen.save();
  pen.beginPath();
  pen.rect(NAMES_WIDTH, 0, width - NAMES_WIDTH, height);
  pen.clip();
  // Each event in its lane, outlined so that overlapping ones stay apart.
  const lane = new Map(names.map((name, i) => [name, i]));
  const end = view.start + view.span;
  for (const event of shownEvents()) {
    if (event.end < view.start || event.start > end) {
      continue;
    }
    const range = trim && trim.event.id === event.id ? trimmed(event, trim.edge, trim.time, clipLength()) : event;
    const row = lane.get(event.code) ?? lane.get(null);
    const x = scale.x(range.start);
    const w = Math.max(2, scale.x(range.end) - x);
    const y = RULER_HEIGHT + row * LANE_HEIGHT + 2;
    pen.fillStyle = codeColour(event.code);
    pen.fillRect(x, y, w, LANE_HEIGHT - 4);
    pen.strokeStyle = ink;
    pen.lineWidth = 1;
    pen.strokeRect(Math.round(x) + 0.5, y + 0.5, Math.max(1, Math.round(w) - 1), LANE_HEIGHT - 5);
  }
  // The playhead.
  pen.fillStyle = ink;
  pen.fillRect(Math.round(scale.x(v.currentTime)) - 1, 0, 2, height);
  pen.restore();
}

// The event under a point, and the edge of it the point is near.
function pointAt(event) {
  const rect = canvas.getBoundingClientRect();
  const x = event.clientX - rect.left;
  const y = event.clientY - rect.top;
  const { scale } = geometry();
  const row = Math.floor((y - RULER_HEIGHT) / LANE_HEIGHT);
  const name = lanes()[row];
  const time = Math.min(Math.max(scale.time(x), 0), clipLength());
  let hit = null;
  let edge = null;
  if (row >= 0 && name !== undefined && x >= NAMES_WIDTH) {
    const inLane = shownEvents().filter((e) => (name === null ? !codes.some((c) => c.name === e.code) : e.code === name));
    for (const candidate of inLane) {
      const near = edgeNear(x, scale.x(candidate.start), scale.x(candidate.end), EDGE_REACH);
      if (near || (time >= candidate.start && time <= candidate.end)) {
        hit = candidate;
        edge = near;
      }
    }
  }
  return { x, time, hit, edge, inNames: x < NAMES_WIDTH };
}

function showTip(event) {
  const { x, time, hit, edge, inNames } = pointAt(event);
  canvas.style.cursor = edge ? 'ew-resize' : '';
  if (inNames) {
    tip.hidden = true;
    return;
  }
  const text = clockTime(time) + (hit ? ' · ' + hit.code + ' ' + eventTime(hit.start) + '–' + eventTime(hit.end)
    + (hit.labels?.length ? ' · ' + hit.labels.map(labelName).join(', ') : '') + (hit.note ? ' · ' + hit.note : '') : '');
  if (tip.textContent !== text) {
    tip.textContent = text;
  }
  tip.style.left = Math.min(x, canvas.clientWidth - 220) + 'px';
  tip.hidden = false;
}

canvas.addEventListener('pointerdown', (event) => {
  if (event.button !== 0 || !shown()) {
    return;
  }
  const { time, hit, edge, inNames } = pointAt(event);
  if (inNames) {
    return;
  }
  canvas.setPointerCapture(event.pointerId);
  if (hit && edge) {
    trim = { event: hit, edge, time };
  } else {
    seeking = true;
    v.currentTime = time;
  }
  draw();
});
canvas.addEventListener('pointermove', (event) => {
  if (trim) {
    trim.time = pointAt(event).time;
    draw();
  } else if (seeking) {
    v.currentTime = pointAt(event).time;
  }
  showTip(event);
});
// A trim is one step that undo takes back.
canvas.addEventListener('pointerup', () => {
  if (trim) {
    const range = trimmed(trim.event, trim.edge, trim.time, clipLength());
    const { event } = trim;
    trim = null;
    if (range.start !== event.start || range.end !== event.end) {
      editEvent(event.id, range);
    } else {
      draw();
    }
  }
  seeking = false;
});
canvas.addEventListener('pointercancel', () => {
  trim = null;
  seeking = false;
  draw();
});
canvas.addEventListener('pointerleave', () => {
  tip.hidden = true;
});
// Ctrl (⌘) and the wheel zoom about the pointer; the wheel alone scrolls
// the view while zoomed in, and the page otherwise.
canvas.addEventListener('wheel', (event) => {
  if (!shown()) {
    return;
  }
  const length = clipLength();
  if (event.ctrlKey || event.metaKey) {
    event.preventDefault();
    view = zoomView(view, event.deltaY < 0 ? ZOOM_STEP : 1 / ZOOM_STEP, pointAt(event).time, length);
  } else if (view.span < length) {
    event.preventDefault();
    const delta = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
    view = scrollView(view, delta / Math.max(canvas.clientWidth - NAMES_WIDTH, 1) * view.span, length);
  } else {
    return;
  }
  draw();
}, { passive: false });

function zoom(factor) {
  if (!box.hidden) {
    view = factor === 0 ? { start: 0, span: clipLength() } : zoomView(view, factor, v.currentTime, clipLength());
    view = clampView(view, clipLength());
    draw();
  }
}

// The view pages on with playback; drawn only when the playhead has moved a pixel.
let drawnAt = null;
watchPlayhead((time) => {
  if (!shown() || trim) {
    return;
  }
  const next = followTime(view, time, clipLength());
  const x = Math.round(geometry().scale.x(time));
  if (next !== view || x !== drawnAt) {
    view = next;
    drawnAt = x;
    draw();
  }
});
for (const type of ['durationchange', 'emptied']) {
  v.addEventListener(type, () => {
    view = { start: 0, span: clipLength() };
    draw();
  });
}
for (const type of ['workload', 'workchange', 'eventfilter']) {
  document.addEventListener(type, draw);
}
new ResizeObserver(draw).observe(box);

addShortcuts([
  { key: '=', shown: '= / -', does: 'Zoom the timeline by code in / out', run: () => zoom(ZOOM_STEP) },
  { key: '+', shown: null, does: 'Zoom the timeline by code in', run: () => zoom(ZOOM_STEP) },
  { key: '-', shown: null, does: 'Zoom the timeline by code out', run: () => zoom(1 / ZOOM_STEP) },
  { code: 'Digit0', shown: '0', does: 'The whole match in the timeline by code', run: () => zoom(0) }
]);
