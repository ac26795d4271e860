// The second video's drawings in the compare view: made on its picture at
// its own time, shown over it in every layout (mirrored with it by the
// stage's style), kept with the pair. Announces `comparedrawingschange` on document.
import { note } from '../core/stage.js';
import { recordStep } from '../core/history.js';
import { MAX_DRAWINGS, dragShape, drawDrawings, strokePath, toolNamed } from '../drawing/shapes.js';
import { fitFrame, frameUnits, toFrame } from '../drawing/fit.js';
import { boundStroke } from '../drawing/stroke.js';
import { drawingHold, drawingPen } from '../drawing/pen.js';
import { canvas as firstSurface, drawingModeOn } from '../drawing/telestrator.js';
import { pictureFit } from '../player/picture-fit.js';
import { comparedSource, second } from './compare.js';
import { drawnAt } from './pair-drawn.js';

/** @typedef {import('../drawing/telestrator.js').Drawing} Drawing */

export const secondSurface = document.createElement('canvas');
secondSurface.className = 'compare-drawings';
const pen = secondSurface.getContext('2d');
/** @type {Drawing[]} */
let list = [];
/** @type {Drawing | null} */
let drawing = null;
let shows = [];

export function secondDrawings() {
  return list.slice();
}

/** @returns {{ width: number, height: number }} */
export function secondFrame() {
  return frameUnits(second.videoWidth, second.videoHeight);
}

// What shows over the second at its time now, the one being drawn with them.
export function secondShown() {
  const shown = drawnAt(list, second.currentTime, drawingHold.seconds);
  return drawing && !shown.includes(drawing) ? [...shown, drawing] : shown;
}

function surfaceFit() {
  return fitFrame({ left: 0, top: 0, width: secondSurface.clientWidth, height: secondSurface.clientHeight }, secondFrame(), pictureFit());
}

function redraw() {
  const ratio = window.devicePixelRatio || 1;
  const [width, height] = [Math.max(1, Math.round(secondSurface.clientWidth * ratio)), Math.max(1, Math.round(secondSurface.clientHeight * ratio))];
  if (secondSurface.width !== width || secondSurface.height !== height) {
    secondSurface.width = width;
    secondSurface.height = height;
  }
  shows = secondShown();
  pen.setTransform(1, 0, 0, 1, 0, 0);
  pen.clearRect(0, 0, width, height);
  const { scale, x, y } = surfaceFit();
  pen.setTransform(ratio * scale, 0, 0, ratio * scale, ratio * x, ratio * y);
  drawDrawings(pen, shows, secondFrame());
  secondSurface.classList.toggle('blank', !shows.length);
}

// Drawn again only when what shows changes; every frame while it plays.
function followTime() {
  const now = secondShown();
  if (now.length !== shows.length || now.some((item, i) => item !== shows[i])) {
    redraw();
  }
}
let frameWatch = null;
function watchFrames() {
  if (frameWatch !== null || second.paused || !list.length || !('requestVideoFrameCallback' in second)) {
    return;
  }
  frameWatch = second.requestVideoFrameCallback(() => {
    frameWatch = null;
    followTime();
    watchFrames();
  });
}
for (const type of ['seeked', 'timeupdate', 'loadeddata', 'resize']) {
  second.addEventListener(type, followTime);
}
second.addEventListener('play', watchFrames);
new ResizeObserver(redraw).observe(secondSurface);
document.addEventListener('picturefitchange', redraw);
document.addEventListener('penchange', redraw);

function changed() {
  redraw();
  document.dispatchEvent(new CustomEvent('comparedrawingschange', { detail: { count: list.length } }));
}

// For the pair's own work: no step, as undo does not cross pairs.
/** @param {Drawing[]} drawings */
export function replaceSecondDrawings(drawings) {
  drawing = null;
  list = drawings.map((item) => ({ ...item }));
  changed();
}

function setList(next) {
  const key = comparedSource()?.key;
  const before = list;
  list = next;
  const set = (chosen) => {
    if (comparedSource()?.key === key) {
      drawing = null;
      list = chosen;
      changed();
    }
  };
  recordStep({ undo: () => set(before), redo: () => set(next) });
  changed();
}

function framePoint(event) {
  return toFrame(surfaceFit(), [event.offsetX, event.offsetY]);
}

secondSurface.addEventListener('pointerdown', (event) => {
  if (!(second.videoWidth > 0)) {
    return;
  }
  const at = framePoint(event);
  const tool = toolNamed(drawingPen.tool);
  if (tool.name === 'text') {
    note('Labels go on the first video; the second takes the other tools.');
    return;
  }
  if (list.length >= MAX_DRAWINGS) {
    note('Not drawn: a source keeps at most ' + MAX_DRAWINGS + ' drawings.');
    return;
  }
  secondSurface.setPointerCapture(event.pointerId);
  drawing = { ...drawingPen, points: tool.points === Infinity ? [at] : [at, at], time: second.currentTime };
});
secondSurface.addEventListener('pointermove', (event) => {
  if (!drawing) {
    return;
  }
  const point = framePoint(event);
  if (drawing.tool === 'pen') {
    drawing.points.push(point);
    const kept = boundStroke(drawing.points);
    if (kept !== drawing.points) {
      drawing.points.splice(0, drawing.points.length, ...kept);
      redraw();
    } else {
      strokePath(pen, drawing, drawing.points.slice(-3));
    }
    return;
  }
  dragShape(drawing, point, event.shiftKey);
  redraw();
});
// A press alone draws nothing; a drawing moved is kept once let go.
function endDrawing() {
  const made = drawing;
  drawing = null;
  const moved = made && (made.points.length > 2 || made.points.some(([x, y]) => x !== made.points[0][0] || y !== made.points[0][1]));
  if (moved) {
    setList([...list, made]);
  } else if (made) {
    redraw();
  }
}
for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
  secondSurface.addEventListener(type, endDrawing);
}

// Clears what shows now over the second, with the player's Clear over the first.
export function clearSecondDrawing() {
  const showing = new Set(drawnAt(list, second.currentTime, drawingHold.seconds));
  if (showing.size) {
    setList(list.filter((item) => !showing.has(item)));
  }
}

firstSurface.addEventListener('drawingsclear', clearSecondDrawing);

function followMode() {
  secondSurface.style.pointerEvents = drawingModeOn() ? '' : 'none';
}
document.addEventListener('drawingmodechange', followMode);
followMode();

// On the stage while the view is open, above the second; a new second video starts with none.
document.addEventListener('comparechange', (event) => {
  const { changed: what, value } = /** @type {CustomEvent} */ (event).detail;
  if (what === 'open') {
    if (value) {
      second.after(secondSurface);
    } else {
      secondSurface.remove();
    }
  }
  if ((what === 'open' && !value) || what === 'source') {
    if (list.length || drawing) {
      replaceSecondDrawings([]);
    }
  }
});
