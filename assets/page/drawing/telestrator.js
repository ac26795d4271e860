// The telestrator: the drawing surface over the stage, drawing mode, and the
// drawings, each shown from the moment of the video it was made at.
// Drawings lie in the frame's own units (fit.js) and are drawn through the
// picture's fit on the stage, so each stays on the pixels of the picture it was made on.
import { note, playingSource, stage, start, v, videoOnStage } from '../core/stage.js';
import { recordStep } from '../core/history.js';
import { MAX_DRAWINGS, dragShape, drawDrawings, strokePath, textFont, toolNamed } from './shapes.js';
import { DEFAULT_FRAME, fitFrame, frameUnits, toBox, toFrame } from './fit.js';
import { boundStroke } from './stroke.js';
import { DEFAULT_HOLD, drawingHold, drawingPen } from './pen.js';
import { pictureFit } from '../player/picture-fit.js';

export const canvas = document.createElement('canvas');
stage.appendChild(canvas);
const pen = canvas.getContext('2d');
const drawButton = document.querySelector('#panel .item[data-action="draw"]');
// Times this close are one, as a seek may land a hair off.
const SAME_TIME_SECONDS = 0.001;

/**
 * @typedef {{ tool: string, colour: string, width: number, points: [number, number][], ellipse?: boolean, text?: string, time: number }} Drawing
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
  document.dispatchEvent(new CustomEvent('drawingmodechange', { detail: on }));
}

export function drawingModeOn() {
  return drawingMode;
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

// Whether the video has told the size of its frame.
export function frameKnown() {
  return videoOnStage() && v.videoWidth > 0;
}

// The frame in drawing units; over an embed, whose picture the page cannot
// know, a 16:9 one.
export function currentFrame() {
  return videoOnStage() ? frameUnits(v.videoWidth, v.videoHeight) : DEFAULT_FRAME;
}

// Where the frame lies on the surface, in its layout pixels: through the fit
// shown (or the one given), on the video's box; an embedded player shows its
// picture whole.
/** @param {'fill' | 'whole'} [mode] */
export function surfaceFit(mode = pictureFit()) {
  const surface = canvas.getBoundingClientRect();
  const shown = videoOnStage() ? v : stage.querySelector('iframe') ?? canvas;
  const box = shown.getBoundingClientRect();
  return fitFrame({ left: box.left - surface.left, top: box.top - surface.top, width: box.width, height: box.height },
    currentFrame(), videoOnStage() ? mode : 'whole');
}

// Draws what shows now in drawing units; with a transform, onto a snapshot or a clip's frame.
export function drawShown(context) {
  drawDrawings(context, shownDrawings(), currentFrame());
}

// Draws what shows at a video time in drawing units, as a reel burns it into that time's frame.
/** @param {CanvasRenderingContext2D} context @param {number} time */
export function drawAt(context, time) {
  drawDrawings(context, drawingsAt(time), currentFrame());
}

// The drawings that show at a video time, the one being drawn left out.
/** @param {number} time */
export function drawingsAt(time) {
  return drawingList.filter((item) => item !== drawing && shownAt(item, time));
}

// What the surface shows, to draw it again only when that changes.
let surfaceShows = [];

// The surface keeps a pixel for each of the screen's, whatever the stage's size.
function sizeSurface() {
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
  const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  redrawSurface();
}

// The pen is left set to drawing units, for a stroke in progress to go on in.
function redrawSurface() {
  surfaceShows = shownDrawings();
  pen.setTransform(1, 0, 0, 1, 0, 0);
  pen.clearRect(0, 0, canvas.width, canvas.height);
  const { scale, x, y } = surfaceFit();
  const across = canvas.width / (canvas.clientWidth || canvas.width);
  const down = canvas.height / (canvas.clientHeight || canvas.height);
  pen.setTransform(across * scale, 0, 0, down * scale, across * x, down * y);
  drawDrawings(pen, surfaceShows, currentFrame());
  // Empty, the surface is left out of the picture (the compositor skips it
  // over every video frame) yet still takes the pointer in drawing mode.
  canvas.classList.toggle('blank', !surfaceShows.length);
}
new ResizeObserver(sizeSurface).observe(canvas);
sizeSurface();
// The fit changes with the user's choice, and with the frame's shape.
document.addEventListener('picturefitchange', redrawSurface);
v.addEventListener('resize', redrawSurface);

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
  // For drawings kept elsewhere (over a compared video), to be cleared with these.
  canvas.dispatchEvent(new Event('drawingsclear'));
}

// For a new source, or its saved work: no step, as undo does not cross sources.
export function replaceDrawings(list) {
  endDrawing();
  drawingList.splice(0, drawingList.length, ...list);
  drawingsChanged();
}

// Where on the frame the pointer is, in drawing units.
/**
 * @param {PointerEvent} event
 * @returns {[number, number]}
 */
function framePoint(event) {
  return toFrame(surfaceFit(), [event.offsetX, event.offsetY]);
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
  const at = framePoint(event);
  if (drawingPen.tool === 'text') {
    // The press must not take the focus from the field it opens.
    event.preventDefault();
    askForLabel(at);
    return;
  }
  const tool = toolNamed(drawingPen.tool);
  drawing = { ...drawingPen, points: tool.points === Infinity ? [at] : [at, at], time: v.currentTime };
});
canvas.addEventListener('pointermove', (event) => {
  if (!drawing) {
    return;
  }
  // Kept from its first movement on: a press alone draws nothing to take back.
  const first = !drawingList.includes(drawing);
  const point = framePoint(event);
  if (drawing.tool === 'pen') {
    const points = drawing.points;
    points.push(point);
    const kept = boundStroke(points);
    const simplified = kept !== points;
    if (simplified) {
      points.splice(0, points.length, ...kept);
    }
    if (first) {
      keepDrawing(drawing);
    } else if (simplified) {
      redrawSurface();
    } else {
      // Only the new end, with the join before it: the stroke drawn last is on top.
      strokePath(pen, drawing, points.slice(-3));
    }
    return;
  }
  dragShape(drawing, point, event.shiftKey);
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
  const fit = surfaceFit();
  const [left, top] = toBox(fit, at);
  const scale = fit.scale;
  field.className = 'label-field';
  // Where it was pressed, in the pen's colour and at the label's size on screen.
  field.style.left = left + 'px';
  field.style.top = top + 'px';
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
