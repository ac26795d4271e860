// The telestrator: the drawing surface over the stage and its strokes,
// which can be taken back one by one or cleared.
const SURFACE_WIDTH = 640;
const SURFACE_HEIGHT = 360;

const canvas = document.createElement('canvas');
canvas.width = SURFACE_WIDTH;
canvas.height = SURFACE_HEIGHT;
canvas.style.cssText = 'position:absolute;inset:0;width:100%;height:100%';
stage.appendChild(canvas);
const pen = canvas.getContext('2d');
const STROKE_COLOUR = '#ff0';
const STROKE_WIDTH = 4;
// Every stroke as its points on the surface, oldest first, so that the last
// can be taken back and the others drawn again as they were.
const strokes = [];
// The points of the stroke in progress while the pointer is down, else null.
let stroke = null;

// The surface is stretched over the stage, so layout offsets are scaled to it.
function surfacePoint(event) {
  return [
    event.offsetX * SURFACE_WIDTH / canvas.clientWidth,
    event.offsetY * SURFACE_HEIGHT / canvas.clientHeight
  ];
}

function endStroke() {
  stroke = null;
}

function beginStrokeAt(context, [x, y]) {
  context.strokeStyle = STROKE_COLOUR;
  context.lineWidth = STROKE_WIDTH;
  context.beginPath();
  context.moveTo(x, y);
}

// Strokes the whole path so far, as every movement of the pointer does.
function extendStrokeTo(context, [x, y]) {
  context.lineTo(x, y);
  context.stroke();
}

// Repeats the very calls that drew the strokes, so the pixels come out the same.
function drawStrokes(context) {
  for (const points of strokes) {
    beginStrokeAt(context, points[0]);
    points.slice(1).forEach((point) => extendStrokeTo(context, point));
  }
}

canvas.addEventListener('pointerdown', (event) => {
  stroke = [surfacePoint(event)];
  beginStrokeAt(pen, stroke[0]);
});
canvas.addEventListener('pointermove', (event) => {
  if (!stroke) {
    return;
  }
  // Kept from its first movement on: a press alone draws nothing to take back.
  if (stroke.length === 1) {
    keepStroke(stroke);
  }
  const point = surfacePoint(event);
  stroke.push(point);
  extendStrokeTo(pen, point);
});
canvas.addEventListener('pointerup', endStroke);
canvas.addEventListener('pointercancel', endStroke);
canvas.addEventListener('pointerleave', endStroke);

// Draws the kept strokes anew, for a change that is not a stroke's own end.
function redrawStrokes() {
  endStroke();
  pen.clearRect(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT);
  drawStrokes(pen);
  // Otherwise the next movement would stroke the old path again.
  pen.beginPath();
}

function setStrokes(kept) {
  strokes.splice(0, strokes.length, ...kept);
  redrawStrokes();
}

function keepStroke(points) {
  strokes.push(points);
  const before = strokes.slice(0, -1);
  const after = strokes.slice();
  recordStep({ undo: () => setStrokes(before), redo: () => setStrokes(after) });
}

function clearDrawing() {
  const before = strokes.slice();
  setStrokes([]);
  if (before.length) {
    recordStep({ undo: () => setStrokes(before), redo: () => setStrokes([]) });
  }
}
