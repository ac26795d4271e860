// The second video's drawings (pure): which show at its time through the
// hold, and the check of a kept list before it is taken.
import { MAX_DRAWINGS, drawingProblem } from '../drawing/shapes.js';

// Times this close are one, as a seek may land a hair off.
const SAME_TIME_SECONDS = 0.001;
const MAX_LABEL_LENGTH = 200;

/**
 * The drawings that show at a video time, each from its own time for the
 * hold (null: until cleared).
 * @template {{ time: number }} T
 * @param {ReadonlyArray<T>} list
 * @param {number} time
 * @param {number | null} hold seconds
 * @returns {T[]}
 */
export function drawnAt(list, time, hold) {
  return list.filter((item) => time >= item.time - SAME_TIME_SECONDS && (hold === null || time < item.time + hold - SAME_TIME_SECONDS));
}

/**
 * The first fault of a kept list of drawings, or null.
 * @param {any} list
 */
export function drawnProblem(list) {
  if (!Array.isArray(list) || list.length > MAX_DRAWINGS) {
    return 'not a list of at most ' + MAX_DRAWINGS + ' drawings';
  }
  for (const [i, item] of list.entries()) {
    const fault = drawingProblem(item) ?? (item.text?.length > MAX_LABEL_LENGTH ? 'a label too long' : null);
    if (fault) {
      return 'drawing ' + (i + 1) + ' of the second video: ' + fault;
    }
  }
  return null;
}
