// The telestrator: the drawing surface over the stage, drawing mode, and the
// drawings, each shown from the moment of the video it was made at.
import { note, playingSource, stage, start, v } from '../core/stage.js';
import { recordStep } from '../core/history.js';
import { MAX_DRAWINGS, SURFACE_HEIGHT, SURFACE_WIDTH, beginStrokeAt, drawDrawing, extendStrokeTo, textFont, toolNamed } from './shapes.js';
import { DEFAULT_HOLD, drawingHold, drawingPen } from './pen.js';

export const canvas = document.createElement('canvas');
canvas.width = SURFACE_WIDTH;
canvas.height = SURFACE_HEIGHT;
stage.appendChild(canvas);
const pen = canvas.getContext('2d');
const drawButton = document.querySelector('#panel .item[data-action="draw"]');
// Times this close are one, as a seek may land a hair off.
const SAME_TIME_SECONDS = 0.001;

/**
 * @typedef {{ tool: string, colour: string, width: number, points: [number, number][], text?: string, time: number }} Drawing
 */
// Every drawing of the current source, oldest first; the one the pointer is
// making, else null. Changed only here, by the functions below.
/** @type {Drawing[]} */
const drawingList = [];
/** @type {ReadonlyArray<Readonly<Drawing>>} */
export const drawings = drawingList;
/** @type {Drawing} */
let drawing = null;
let drawingMode = false;

// Off, the pointer reaches the video and its controls, and touch scrolls the
// page again; the drawings stay in view.
export function setDrawingMode(on) {
  drawingMode = on;
  canvas.style.pointerEvents = on ? '' : 'none';
  canvas.style.touchAction = on ? 'none' : '';
  drawButton.setAttribute('aria-pressed', String(on));
  if (!on) {
    endDrawing();
  }
}

export function toggleDrawingMode() {
  setDrawingMode(!drawingMode);
}
setDrawingMode(true);

function shownAt(item, time) {
  return item === drawing || (time >= item.time - SAME_TIME_SECONDS
    && (drawingHold.seconds === null || time < item.time + drawingHold.seconds - SAME_TIME_SECONDS));
}

function shownDrawings() {
  return drawingList.filter((item) => shownAt(item, v.currentTime));
}

// Draws what shows now; with a transform, onto a snapshot or a clip's frame.
export function drawShown(context) {
  shownDrawings().forEach((item) => drawDrawing(context, item));
}

// What the surface shows, to draw it again only when that changes.
let surfaceShows = [];

function redrawSurface() {
  surfaceShows = shownDrawings();
  pen.clearRect(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT);
  surfaceShows.forEach((item) => drawDrawing(pen, item));
  // A pen stroke in progress goes on from its own path, drawn last; else the
  // next movement must not stroke an old path again.
  if (!(drawing && drawing.tool === 'pen' && surfaceShows.at(-1) === drawing)) {
    pen.beginPath();
  }
}

function followTime() {
  const shows = shownDrawings();
  if (shows.length !== surfaceShows.length || shows.some((item, i) => item !== surfaceShows[i])) {
    redrawSurface();
  }
}

function drawingsChanged() {
  redrawSurface();
  canvas.dispatchEvent(new Event('drawingschange'));
}

// The hold decides what shows, and is saved with the drawings.
document.addEventListener('penchange', (event) => {
  const { changed } = /** @type {CustomEvent} */ (event).detail;
  if (changed === 'hold' || changed === 'pauses') {
    drawingsChanged();
  }
});

// A step of the undo history between two lists of drawings of this source.
function recordDrawings(before, after) {
  const source = playingSource().key;
  const set = (list) => {
    if (playingSource().key === source) {
      endDrawing();
      drawingList.splice(0, drawingList.length, ...list);
      drawingsChanged();
    }
  };
  recordStep({ undo: () => set(before), redo: () => set(after) });
}

function keepDrawing(item) {
  if (drawingList.length >= MAX_DRAWINGS) {
    drawing = null;
    note('Not drawn: a source keeps at most ' + MAX_DRAWINGS + ' drawings.');
    return;
  }
  const before = drawingList.slice();
  drawingList.push(item);
  // Made here, it is no drawing that playback runs into.
  if (lastMomentTime !== null) {
    lastMomentTime = Math.max(lastMomentTime, item.time);
  }
  recordDrawings(before, drawingList.slice());
  drawingsChanged();
}

// Clears what shows now; drawings of other moments stay.
export function clearDrawing() {
  endDrawing();
  const before = drawingList.slice();
  const kept = drawingList.filter((item) => !shownAt(item, v.currentTime));
  drawingList.splice(0, drawingList.length, ...kept);
  if (kept.length !== before.length) {
    recordDrawings(before, kept);
  }
  drawingsChanged();
}

// For a new source, or its saved work: no step, as undo does not cross sources.
export function replaceDrawings(list) {
  endDrawing();
  drawingList.splice(0, drawingList.length, ...list);
  drawingsChanged();
}

// The surface is stretched over the stage, so layout offsets are scaled to it.
/**
 * @param {PointerEvent} event
 * @returns {[number, number]}
 */
function surfacePoint(event) {
  return [
    event.offsetX * SURFACE_WIDTH / canvas.clientWidth,
    event.offsetY * SURFACE_HEIGHT / canvas.clientHeight
  ];
}

// A drawing is finished: what it is now is what is kept.
function endDrawing() {
  const was = drawing;
  drawing = null;
  if (was && drawingList.includes(was)) {
    drawingsChanged();
  }
}

canvas.addEventListener('pointerdown', (event) => {
  const at = surfacePoint(event);
  if (drawingPen.tool === 'text') {
    // The press must not take the focus from the field it opens.
    event.preventDefault();
    askForLabel(at);
    return;
  }
  const tool = toolNamed(drawingPen.tool);
  drawing = { ...drawingPen, points: tool.points === Infinity ? [at] : [at, at], time: v.currentTime };
  if (tool.name === 'pen') {
    beginStrokeAt(pen, drawing, at);
  }
});
canvas.addEventListener('pointermove', (event) => {
  if (!drawing) {
    return;
  }
  // Kept from its first movement on: a press alone draws nothing to take back.
  const first = !drawingList.includes(drawing);
  const point = surfacePoint(event);
  if (drawing.tool === 'pen') {
    drawing.points.push(point);
    if (first) {
      keepDrawing(drawing);
    } else {
      extendStrokeTo(pen, point);
    }
    return;
  }
  drawing.points[1] = point;
  if (first) {
    keepDrawing(drawing);
  } else {
    redrawSurface();
  }
});
for (const type of ['pointerup', 'pointercancel', 'pointerleave']) {
  canvas.addEventListener(type, endDrawing);
}

// A label is typed in place, where the surface was pressed; Enter or leaving
// the field keeps it, Escape drops it.
function askForLabel(at) {
  const field = document.createElement('input');
  field.type = 'text';
  field.setAttribute('aria-label', 'Label text');
  field.maxLength = 80;
  const scale = canvas.clientHeight / SURFACE_HEIGHT;
  field.className = 'label-field';
  // Where it was pressed, in the pen's colour and at the label's size on screen.
  field.style.left = at[0] * canvas.clientWidth / SURFACE_WIDTH + 'px';
  field.style.top = at[1] * scale + 'px';
  field.style.color = drawingPen.colour;
  field.style.font = textFont(drawingPen.width).replace(/\d+px/, (size) => parseFloat(size) * scale + 'px');
  const label = { ...drawingPen, points: [at], time: v.currentTime };
  let done = false;
  const finish = (keep) => {
    if (done) {
      return;
    }
    done = true;
    const text = field.value.trim();
    field.remove();
    if (keep && text) {
      keepDrawing({ ...label, text });
    }
  };
  field.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === 'Escape') {
      event.preventDefault();
      finish(event.key === 'Enter');
    }
  });
  field.addEventListener('blur', () => finish(true));
  stage.insertBefore(field, canvas);
  field.focus();
}

// The time of the frame before, to see playback run into a drawing's time.
let lastMomentTime = null;
let holdTimer = null;
// Set while a clip is recorded: no pause at drawings then.
let pausesBlocked = false;

/** @param {boolean} blocked */
export function blockDrawingPauses(blocked) {
  pausesBlocked = blocked;
}

// Stops at the very moment of the drawing reached, and goes on after its hold.
function pauseForDrawing(time) {
  const reached = drawingList.find((item) => lastMomentTime !== null && item.time > lastMomentTime + SAME_TIME_SECONDS
    && item.time <= time + SAME_TIME_SECONDS);
  if (!reached || !drawingHold.pauses || pausesBlocked) {
    return;
  }
  v.pause();
  v.currentTime = reached.time;
  v.addEventListener('seeked', () => {
    holdTimer = setTimeout(() => {
      holdTimer = null;
      start();
    }, 1000 * (drawingHold.seconds ?? DEFAULT_HOLD));
  }, { once: true });
}

// Called at every frame shown and after every seek, by the playhead's watch.
export function atMoment(time) {
  pauseForDrawing(time);
  lastMomentTime = time;
  followTime();
}

function stopHold() {
  if (holdTimer !== null) {
    clearTimeout(holdTimer);
    holdTimer = null;
  }
}

v.addEventListener('play', () => {
  stopHold();
  lastMomentTime = v.currentTime;
});
v.addEventListener('seeking', () => {
  stopHold();
  lastMomentTime = null;
});
