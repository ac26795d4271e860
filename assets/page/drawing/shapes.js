// The telestrator's tools, colours and widths; each kind of drawing's shape,
// how it is drawn (in the frame's drawing units, see fit.js) and the check of saved ones.
import { MAX_STROKE_POINTS } from './stroke.js';

// Most drawings a source keeps: drawing stops there, so saved work always loads.
export const MAX_DRAWINGS = 5000;

export const COLOURS = [
  { name: 'yellow', value: '#ff0' },
  { name: 'red', value: '#f00' },
  { name: 'white', value: '#fff' },
  { name: 'cyan', value: '#0ff' },
  { name: 'black', value: '#000' }
];
// Thin is the pen's width as it always was.
export const WIDTHS = [{ name: 'thin', value: 4 }, { name: 'thick', value: 8 }];
// A label's letters for each width, and the share of light the spotlight leaves.
const TEXT_SIZES = { 4: 20, 8: 32 };
const SPOTLIGHT_SHADE = 'rgba(0,0,0,0.6)';
const ARROW_HEAD = 4;

// The drawing's colour and width, set afresh for every drawing.
function takePen(context, drawing) {
  context.strokeStyle = drawing.colour;
  context.fillStyle = drawing.colour;
  context.lineWidth = drawing.width;
}

// A pen drawing is one path, stroked once: its cost grows with its points, no faster.
/**
 * @param {CanvasRenderingContext2D} context
 * @param {{ colour: string, width: number }} drawing
 * @param {number[][]} points
 */
export function strokePath(context, drawing, points) {
  takePen(context, drawing);
  context.lineCap = 'butt';
  context.lineJoin = 'miter';
  context.beginPath();
  context.moveTo(points[0][0], points[0][1]);
  for (let i = 1; i < points.length; i += 1) {
    context.lineTo(points[i][0], points[i][1]);
  }
  context.stroke();
}

function drawPen(context, drawing) {
  strokePath(context, drawing, drawing.points);
}

function drawLine(context, drawing) {
  const [[x0, y0], [x1, y1]] = drawing.points;
  takePen(context, drawing);
  context.lineCap = 'round';
  context.beginPath();
  context.moveTo(x0, y0);
  context.lineTo(x1, y1);
  context.stroke();
}

// An arrow from the press to the release: its shaft's two ends and its
// head's three corners, the tip first. The head grows with the width.
/**
 * @param {{ points: number[][], width: number }} drawing
 */
export function arrowParts({ points: [[x0, y0], [x1, y1]], width }) {
  const angle = Math.atan2(y1 - y0, x1 - x0);
  const head = width * ARROW_HEAD;
  // The shaft stops inside the head, so its square end cannot show past the tip.
  const shaft = Math.max(0, Math.hypot(x1 - x0, y1 - y0) - head / 2);
  return {
    shaft: [[x0, y0], [x0 + shaft * Math.cos(angle), y0 + shaft * Math.sin(angle)]],
    head: [
      [x1, y1],
      [x1 - head * Math.cos(angle - Math.PI / 6), y1 - head * Math.sin(angle - Math.PI / 6)],
      [x1 - head * Math.cos(angle + Math.PI / 6), y1 - head * Math.sin(angle + Math.PI / 6)]
    ]
  };
}

function drawArrow(context, drawing) {
  const { shaft, head: [tip, left, right] } = arrowParts(drawing);
  drawLine(context, { ...drawing, points: shaft });
  context.beginPath();
  context.moveTo(...tip);
  context.lineTo(...left);
  context.lineTo(...right);
  context.closePath();
  context.fill();
}

// The ellipse in the box from the press to the release, either way round.
/** @param {number[][]} points */
export function ellipseOf([[x0, y0], [x1, y1]]) {
  return { x: (x0 + x1) / 2, y: (y0 + y1) / 2, radiusX: Math.abs(x1 - x0) / 2, radiusY: Math.abs(y1 - y0) / 2 };
}

// The circle about the press through the release.
/** @param {number[][]} points */
export function circleOf([[x0, y0], [x1, y1]]) {
  const radius = Math.hypot(x1 - x0, y1 - y0);
  return { x: x0, y: y0, radiusX: radius, radiusY: radius };
}

// A shape dragged to point: its far corner; a circle or a spotlight dragged
// with Shift is the ellipse of the box, without Shift a circle.
/** @param {{ tool: string, points: number[][], ellipse?: boolean }} drawing @param {number[]} point @param {boolean} shift */
export function dragShape(drawing, point, shift) {
  drawing.points[1] = point;
  if (drawing.tool === 'circle' || drawing.tool === 'spotlight') {
    if (shift) {
      drawing.ellipse = true;
    } else {
      delete drawing.ellipse;
    }
  }
}

// A circle or spotlight is round about its first point, or with `ellipse`
// (Shift held) the ellipse of the box its two points span.
/** @param {{ points: number[][], ellipse?: boolean }} drawing */
export function roundOf({ points, ellipse }) {
  return ellipse ? ellipseOf(points) : circleOf(points);
}

function roundPath(context, drawing) {
  const { x, y, radiusX, radiusY } = roundOf(drawing);
  context.ellipse(x, y, radiusX, radiusY, 0, 0, 2 * Math.PI);
}

function drawCircle(context, drawing) {
  takePen(context, drawing);
  context.beginPath();
  roundPath(context, drawing);
  context.stroke();
}

// Shades the picture but the circle, and nothing past the frame's edge.
function drawSpotlight(context, drawing, frame) {
  context.save();
  context.beginPath();
  context.rect(0, 0, frame.width, frame.height);
  context.clip();
  context.fillStyle = SPOTLIGHT_SHADE;
  context.beginPath();
  context.rect(0, 0, frame.width, frame.height);
  roundPath(context, drawing);
  context.fill('evenodd');
  context.restore();
}

export function textFont(width) {
  return 'bold ' + TEXT_SIZES[width] + 'px system-ui, sans-serif';
}

// Letters with a contrasting edge, so that they read over any picture.
function drawText(context, drawing) {
  const [x, y] = drawing.points[0];
  takePen(context, drawing);
  context.font = textFont(drawing.width);
  context.textBaseline = 'middle';
  context.lineJoin = 'round';
  context.lineWidth = 3;
  context.strokeStyle = drawing.colour === '#000' ? '#fff' : '#000';
  context.strokeText(drawing.text, x, y);
  context.fillText(drawing.text, x, y);
}

// name: what the tool strip and the shortcut list call it; points: how many
// points the drawing keeps (pen: as many as the pointer gave).
export const TOOLS = [
  { name: 'pen', shown: 'Pen', key: 'b', symbol: '✎', points: Infinity, draw: drawPen },
  { name: 'line', shown: 'Line', key: 'i', symbol: '╱', points: 2, draw: drawLine },
  { name: 'arrow', shown: 'Arrow', key: 'a', symbol: '➚', points: 2, draw: drawArrow },
  { name: 'circle', shown: 'Circle', key: 'o', symbol: '◯', points: 2, draw: drawCircle },
  { name: 'text', shown: 'Text', key: 't', symbol: 'T', points: 1, draw: drawText },
  { name: 'spotlight', shown: 'Spotlight', key: 'h', symbol: '◐', points: 2, draw: drawSpotlight }
];

export function toolNamed(name) {
  return TOOLS.find((tool) => tool.name === name);
}

/**
 * @param {CanvasRenderingContext2D} context
 * @param {{ tool: string }} drawing
 * @param {{ width: number, height: number }} frame
 */
export function drawDrawing(context, drawing, frame) {
  toolNamed(drawing.tool).draw(context, drawing, frame);
}

// Spotlights shade the picture, beneath every other drawing, whatever their order.
/**
 * @param {CanvasRenderingContext2D} context
 * @param {ReadonlyArray<{ tool: string }>} list
 * @param {{ width: number, height: number }} frame
 */
export function drawDrawings(context, list, frame) {
  for (const under of [true, false]) {
    list.filter((item) => (item.tool === 'spotlight') === under).forEach((item) => drawDrawing(context, item, frame));
  }
}

// Whether a value read from outside is a drawing this page can draw.
export function drawingProblem(drawing) {
  const tool = drawing && toolNamed(drawing.tool);
  const finite = (n) => typeof n === 'number' && Number.isFinite(n);
  if (!tool) {
    return 'a drawing of an unknown kind';
  }
  if (!COLOURS.some(({ value }) => value === drawing.colour) || !WIDTHS.some(({ value }) => value === drawing.width)) {
    return 'a drawing of an unknown colour or width';
  }
  if (!finite(drawing.time) || drawing.time < 0) {
    return 'a drawing without its time';
  }
  const points = drawing.points;
  if (!Array.isArray(points) || points.length < 1 || (tool.points !== Infinity && points.length !== tool.points)
    || !points.every((p) => Array.isArray(p) && p.length === 2 && finite(p[0]) && finite(p[1]))) {
    return 'a drawing with wrong points';
  }
  if (points.length > MAX_STROKE_POINTS) {
    return 'a pen stroke of more than ' + MAX_STROKE_POINTS + ' points';
  }
  if (drawing.ellipse !== undefined && (typeof drawing.ellipse !== 'boolean' || tool.points !== 2)) {
    return 'a drawing with wrong points';
  }
  if (tool.name === 'text' && (typeof drawing.text !== 'string' || !drawing.text)) {
    return 'a label without its text';
  }
  return null;
}
