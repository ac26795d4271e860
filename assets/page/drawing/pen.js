// How the next drawing is made (tool, colour, width) and how long drawings
// show (the hold, and whether playback pauses at each): set here, announced as `penchange`.
import { COLOURS, WIDTHS } from './shapes.js';

// How long (video seconds) a drawing shows from its time; null: until cleared.
export const HOLDS = [2, 4, 8, null];
export const DEFAULT_HOLD = 4;

const pen = { tool: 'pen', colour: COLOURS[0].value, width: WIDTHS[0].value };
const hold = { seconds: DEFAULT_HOLD, pauses: false };

/** @type {Readonly<typeof pen>} */
export const drawingPen = pen;
/** @type {Readonly<typeof hold>} */
export const drawingHold = hold;

// The detail names the one setting changed and its new value; nothing is
// announced when a setter is given what is there already.
function announce(changed, value) {
  document.dispatchEvent(new CustomEvent('penchange', { detail: { changed, value } }));
}

/** @param {string} name */
export function setTool(name) {
  if (pen.tool !== name) {
    pen.tool = name;
    announce('tool', name);
  }
}

/** @param {string} value */
export function setColour(value) {
  if (pen.colour !== value) {
    pen.colour = value;
    announce('colour', value);
  }
}

/** @param {number} value */
export function setWidth(value) {
  if (pen.width !== value) {
    pen.width = value;
    announce('width', value);
  }
}

/** @param {number | null} seconds one of HOLDS */
export function setHold(seconds) {
  if (hold.seconds !== seconds) {
    hold.seconds = seconds;
    announce('hold', seconds);
  }
}

/** @param {boolean} on */
export function setPauses(on) {
  if (hold.pauses !== on) {
    hold.pauses = on;
    announce('pauses', on);
  }
}
