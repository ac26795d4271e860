// The drawings as part of the source's work: kept with it, carried by the
// project file, and marked on the timeline at their moments.
import { v } from '../core/stage.js';
import { MAX_DRAWINGS, drawingProblem, toolNamed } from './shapes.js';
import { atMoment, canvas, drawings, frameKnown, replaceDrawings, surfaceFit } from './telestrator.js';
import { oldSurfaceToFrame } from './fit.js';
import { DEFAULT_HOLD, HOLDS, drawingHold, setHold, setPauses } from './pen.js';
import { addWorkPart, workChanged } from '../analysis/work.js';
import { watchPlayhead } from '../core/playhead.js';
import { addTimelineLayer, refreshTimeline } from '../analysis/timeline.js';

// Version 1 kept points on a 640×360 surface stretched over the stage;
// version 2 keeps them in the frame's drawing units.
const DRAWINGS_VERSION = 2;
const OLD_SURFACE_VERSION = 1;
const MAX_LABEL_LENGTH = 200;

function drawingValue({ tool, colour, width, points, ellipse, text, time }) {
  return {
    tool, colour, width, time, points,
    ...(ellipse === undefined ? {} : { ellipse }),
    ...(text === undefined ? {} : { text })
  };
}

// Old drawings were made with the picture filling the stage, cut to its
// shape: they are moved onto the frame through that fit on the stage as it
// is now. Their circles and spotlights were the ellipses of their boxes.
function fromOldSurface(value) {
  const stage = { width: canvas.clientWidth, height: canvas.clientHeight };
  const fit = surfaceFit('fill');
  const moved = value.drawings.map((item) => ({
    ...item,
    points: item.points.map((point) => oldSurfaceToFrame(point, stage, fit)),
    ...(item.tool === 'circle' || item.tool === 'spotlight' ? { ellipse: true } : {})
  }));
  return { ...value, version: DRAWINGS_VERSION, drawings: moved };
}

// Old drawings that came in before the video told its frame's shape, kept
// as they are until it does; saved as they came meanwhile.
let waitingOld = null;

function saveDrawings() {
  if (waitingOld) {
    return waitingOld;
  }
  return { version: DRAWINGS_VERSION, hold: drawingHold.seconds, pauses: drawingHold.pauses, drawings: drawings.map(drawingValue) };
}

// A checked value of either version, in drawing units now.
function current(value) {
  return value.version === OLD_SURFACE_VERSION ? fromOldSurface(value) : value;
}

// The first fault of saved or imported drawings, or null.
function checkDrawings(value) {
  if (!value || typeof value !== 'object' || Array.isArray(value)) {
    return 'not a set of drawings';
  }
  if (value.version !== DRAWINGS_VERSION && value.version !== OLD_SURFACE_VERSION) {
    return 'drawings of version ' + value.version + ' are not ones this page reads';
  }
  if (!HOLDS.includes(value.hold) || typeof value.pauses !== 'boolean') {
    return 'an unknown hold';
  }
  if (!Array.isArray(value.drawings) || value.drawings.length > MAX_DRAWINGS) {
    return 'not a list of at most ' + MAX_DRAWINGS + ' drawings';
  }
  for (const [i, item] of value.drawings.entries()) {
    const fault = drawingProblem(item) ?? (item.text?.length > MAX_LABEL_LENGTH ? 'a label too long' : null);
    if (fault) {
      return 'drawing ' + (i + 1) + ': ' + fault;
    }
  }
  return null;
}

function loadDrawings(value) {
  setHold(value ? value.hold : DEFAULT_HOLD);
  setPauses(value ? value.pauses : false);
  waitingOld = value?.version === OLD_SURFACE_VERSION && !frameKnown() ? value : null;
  replaceDrawings(value && !waitingOld ? current(value).drawings.map(drawingValue) : []);
}

// Moved over once the frame's shape is known, and saved so from then on.
v.addEventListener('loadedmetadata', () => {
  if (waitingOld && frameKnown()) {
    const moved = current(waitingOld);
    waitingOld = null;
    replaceDrawings(moved.drawings.map(drawingValue));
  }
});

// Incoming drawings are added unless the very same drawing is here already.
function mergeDrawings(here, incoming) {
  const [mine, theirs] = [current(here), current(incoming)];
  const known = new Set(mine.drawings.map((item) => JSON.stringify(drawingValue(item))));
  const added = theirs.drawings.filter((item) => !known.has(JSON.stringify(drawingValue(item))));
  return { ...mine, drawings: [...mine.drawings, ...added] };
}

// Saved drawings that fail their check: those that pass are taken, the rest set aside.
function salvageDrawings(value) {
  if (checkDrawings({ ...value, drawings: [] }) !== null) {
    return { value: undefined, setAside: [value] };
  }
  const taken = [];
  const setAside = [];
  for (const item of Array.isArray(value.drawings) ? value.drawings : []) {
    const fine = checkDrawings({ ...value, drawings: [item] }) === null && taken.length < MAX_DRAWINGS;
    (fine ? taken : setAside).push(item);
  }
  return { value: { ...value, drawings: taken }, setAside };
}

addWorkPart('drawings', { save: saveDrawings, load: loadDrawings, check: checkDrawings, merge: mergeDrawings, salvage: salvageDrawings });

// A drawing held until cleared is marked to the clip's end.
addTimelineLayer('drawings', {
  items: () => drawings,
  start: (item) => item.time,
  end: (item) => (drawingHold.seconds === null ? Math.max(item.time, v.duration || item.time) : item.time + drawingHold.seconds),
  colour: (item) => item.colour,
  label: (item) => toolNamed(item.tool).shown + (item.text ? ': ' + item.text : ''),
  kind: 'drawing'
});

// Drawings come and go with the playhead.
watchPlayhead(atMoment, () => drawings.length > 0);

canvas.addEventListener('drawingschange', () => {
  workChanged('drawings');
  refreshTimeline();
});
