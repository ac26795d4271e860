// The geometry of the timeline by code, without the page: the part of the
// clip in view, zoom and scroll, the ruler's ticks, and what lies under a point.

// Shortest part of the clip the view narrows to, and the zoom of one step.
export const MIN_SPAN_SECONDS = 5;
export const ZOOM_STEP = 1.5;
// Ticks this far apart at least, in pixels, so their labels never touch.
const MIN_TICK_PIXELS = 70;
const TICK_STEPS = [0.5, 1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600];

/** @typedef {{ start: number, span: number }} View the seconds in view */

/**
 * The view kept within the clip, never narrower than the shortest span.
 * @param {View} view
 * @param {number} length
 * @returns {View}
 */
export function clampView({ start, span }, length) {
  const width = Math.min(length, Math.max(Math.min(MIN_SPAN_SECONDS, length), span));
  return { start: Math.min(Math.max(0, start), Math.max(0, length - width)), span: width };
}

/**
 * The view zoomed by factor (above 1: in) about the given time, which stays
 * where it is on the screen.
 * @param {View} view
 * @param {number} factor
 * @param {number} about
 * @param {number} length
 */
export function zoomView(view, factor, about, length) {
  const span = view.span / factor;
  const share = view.span > 0 ? (about - view.start) / view.span : 0;
  return clampView({ start: about - share * span, span }, length);
}

/**
 * The view moved on by seconds.
 * @param {View} view
 * @param {number} seconds
 * @param {number} length
 */
export function scrollView(view, seconds, length) {
  return clampView({ start: view.start + seconds, span: view.span }, length);
}

/**
 * The view that shows time: as it is where time is in view, else paged on so
 * that time stands near its start (playback moves forward).
 * @param {View} view
 * @param {number} time
 * @param {number} length
 */
export function followTime(view, time, length) {
  if (time >= view.start && time <= view.start + view.span) {
    return view;
  }
  return clampView({ start: time - view.span * 0.1, span: view.span }, length);
}

/**
 * The ruler's ticks for a view drawn width pixels wide: times at a round step.
 * @param {View} view
 * @param {number} width
 * @returns {{ step: number, times: number[] }}
 */
export function rulerTicks({ start, span }, width) {
  const wanted = span * MIN_TICK_PIXELS / Math.max(width, 1);
  const step = TICK_STEPS.find((s) => s >= wanted) ?? TICK_STEPS[TICK_STEPS.length - 1] * Math.ceil(wanted / TICK_STEPS[TICK_STEPS.length - 1]);
  const times = [];
  for (let time = Math.ceil(start / step - 1e-9) * step; time <= start + span + 1e-9; time += step) {
    // || 0: never -0, which a label would show as such.
    times.push(Math.round(time * 1000) / 1000 || 0);
  }
  return { step, times };
}

/**
 * A tick's label: m:ss, h:mm:ss past an hour, with tenths under a second's step.
 * @param {number} seconds
 * @param {number} step
 */
export function tickLabel(seconds, step) {
  const whole = Math.floor(seconds + 1e-6);
  const h = Math.floor(whole / 3600);
  const m = Math.floor(whole / 60) % 60;
  const s = String(whole % 60).padStart(2, '0');
  const tenths = step < 1 ? '.' + Math.floor((seconds - whole) * 10 + 1e-6) : '';
  return (h ? h + ':' + String(m).padStart(2, '0') : String(m)) + ':' + s + tenths;
}

/**
 * Pixels from seconds and back, for a view drawn from left over width pixels.
 * @param {View} view
 * @param {number} left
 * @param {number} width
 */
export function viewScale({ start, span }, left, width) {
  const perSecond = span > 0 ? width / span : 0;
  return {
    x: (/** @type {number} */ time) => left + (time - start) * perSecond,
    time: (/** @type {number} */ x) => (perSecond ? start + (x - left) / perSecond : start)
  };
}

/**
 * The lane of each code, in order, and one more for events whose code has gone.
 * @param {readonly { name: string }[]} codes
 * @param {readonly { code: string }[]} events
 * @returns {string[]} the lanes' code names; null stands for the codes gone
 */
export function laneNames(codes, events) {
  const names = codes.map((code) => code.name);
  const known = new Set(names);
  return events.some((event) => !known.has(event.code)) ? [...names, null] : names;
}

/**
 * The edge of an event near x (within reach pixels), to trim it by: 'start',
 * 'end' or null; the nearer one where both are.
 * @param {number} x
 * @param {number} startX
 * @param {number} endX
 * @param {number} reach
 * @returns {'start' | 'end' | null}
 */
export function edgeNear(x, startX, endX, reach) {
  const toStart = Math.abs(x - startX);
  const toEnd = Math.abs(x - endX);
  if (Math.min(toStart, toEnd) > reach) {
    return null;
  }
  return toStart < toEnd ? 'start' : 'end';
}

/**
 * The range an event takes when one edge is moved to time: kept within the
 * clip and to the millisecond, the edge stopping at the other one.
 * @param {{ start: number, end: number }} event
 * @param {'start' | 'end'} edge
 * @param {number} time
 * @param {number} length
 */
export function trimmed({ start, end }, edge, time, length) {
  const at = Math.round(Math.min(Math.max(time, 0), length) * 1000) / 1000;
  return edge === 'start' ? { start: Math.min(at, end), end } : { start, end: Math.max(at, start) };
}
