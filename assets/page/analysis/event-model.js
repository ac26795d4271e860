// What a tagged event is, without the page: its times, its order, how a list
// of events is checked, copied, merged and compared, and the range a tag spans.
import { MAX_NAME_LENGTH } from './code-model.js';
import { copyEventLabels, eventLabelsFault } from './label-model.js';

/**
 * An event: seconds from the clip's start, kept to the millisecond, the
 * name of its code, a free note and its labels, in the order added (an
 * event without any may lack the field).
 * @typedef {{ start: number, end: number, code: string, note: string, labels?: EventLabel[] }} TaggedEvent
 * @typedef {import('./label-model.js').EventLabel} EventLabel
 */

export const MAX_EVENTS = 10000;
export const MAX_NOTE_LENGTH = 2000;

/**
 * Times are kept to the millisecond, as every export writes them.
 * @param {number} seconds
 */
export function toMillis(seconds) {
  return Math.round(seconds * 1000) / 1000;
}

/**
 * mm:ss.t, minutes never wrapped into hours.
 * @param {number} seconds
 */
export function eventTime(seconds) {
  const tenths = Math.floor(seconds * 10 + 1e-6);
  const minutes = String(Math.floor(tenths / 600)).padStart(2, '0');
  const rest = tenths % 600;
  return minutes + ':' + String(Math.floor(rest / 10)).padStart(2, '0') + '.' + (rest % 10);
}

/**
 * @param {TaggedEvent} a
 * @param {TaggedEvent} b
 */
export function byStart(a, b) {
  return a.start - b.start || a.end - b.end || a.code.localeCompare(b.code) || a.note.localeCompare(b.note);
}

/**
 * @param {readonly TaggedEvent[]} list
 * @returns {TaggedEvent[]}
 */
export function copyEvents(list) {
  return list.map(copyEvent).sort(byStart);
}

/**
 * One event's fields, its labels only where it has some, so that files of
 * events without labels stay as they were.
 * @param {TaggedEvent} event
 * @returns {TaggedEvent}
 */
export function copyEvent({ start, end, code, note, labels }) {
  return labels?.length ? { start, end, code, note, labels: copyEventLabels(labels) } : { start, end, code, note };
}

/**
 * @param {TaggedEvent} a
 * @param {TaggedEvent} b
 */
export function sameEvent(a, b) {
  return a.start === b.start && a.end === b.end && a.code === b.code && a.note === b.note;
}

/**
 * The first fault of one event, or null; where tells which one.
 * @param {any} event
 * @param {string} where
 * @returns {string | null}
 */
export function eventFault(event, where) {
  if (!event || typeof event !== 'object') {
    return where + 'not an event';
  }
  for (const field of ['start', 'end']) {
    if (typeof event[field] !== 'number' || !Number.isFinite(event[field]) || event[field] < 0) {
      return where + field + ' is not a time in seconds';
    }
  }
  if (event.end < event.start) {
    return where + 'end before start';
  }
  if (typeof event.code !== 'string' || !event.code.trim() || event.code.length > MAX_NAME_LENGTH) {
    return where + 'no code';
  }
  if (typeof event.note !== 'string' || event.note.length > MAX_NOTE_LENGTH) {
    return where + 'the note must be text of at most ' + MAX_NOTE_LENGTH + ' characters';
  }
  const labels = event.labels === undefined ? null : eventLabelsFault(event.labels);
  return labels ? where + labels : null;
}

/**
 * The first fault of a saved or imported list of events, or null.
 * @param {unknown} value
 * @returns {string | null}
 */
export function checkEvents(value) {
  if (!Array.isArray(value)) {
    return 'a list of events was expected';
  }
  if (value.length > MAX_EVENTS) {
    return 'at most ' + MAX_EVENTS + ' events';
  }
  for (const [i, event] of value.entries()) {
    const fault = eventFault(event, 'event ' + (i + 1) + ': ');
    if (fault) {
      return fault;
    }
  }
  return null;
}

/**
 * Incoming events are added unless the very same event is here already.
 * @param {readonly TaggedEvent[]} current
 * @param {readonly TaggedEvent[]} incoming
 * @returns {TaggedEvent[]}
 */
export function mergeEvents(current, incoming) {
  const merged = copyEvents(current);
  // By key, as both lists run to thousands.
  const known = new Set(merged.map(eventKey));
  for (const event of copyEvents(incoming)) {
    const key = eventKey(event);
    if (!known.has(key)) {
      known.add(key);
      merged.push(event);
    }
  }
  return merged.sort(byStart);
}

/**
 * Where event goes in a list kept by start (byStart), after any equal to it.
 * @param {readonly TaggedEvent[]} list
 * @param {TaggedEvent} event
 */
export function insertionIndex(list, event) {
  let low = 0;
  let high = list.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (byStart(list[middle], event) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

/**
 * The range an event tagged at time spans: the code's lead before it and
 * its lag after, kept within the clip (length in seconds) and to the
 * millisecond; the end is cut to the last whole millisecond of the clip.
 * @param {number} time
 * @param {{ lead: number, lag: number }} code
 * @param {number} length
 * @returns {{ start: number, end: number }}
 */
export function tagRange(time, { lead, lag }, length) {
  const end = Math.min(toMillis(time + lag), Math.floor(length * 1000) / 1000);
  // Rounded up past a clip's last whole millisecond, the start would pass the end.
  return { start: Math.min(toMillis(Math.max(0, time - lead)), end), end };
}

function eventKey({ start, end, code, note }) {
  return JSON.stringify([start, end, code, note]);
}

/**
 * The events one list has and the other not, the same event twice counted
 * twice; by key, as lists run to thousands.
 * @param {readonly TaggedEvent[]} before
 * @param {readonly TaggedEvent[]} after
 * @returns {{ added: TaggedEvent[], removed: TaggedEvent[] }}
 */
export function eventChanges(before, after) {
  const unmatched = new Map();
  for (const event of after) {
    const key = eventKey(event);
    unmatched.set(key, (unmatched.get(key) ?? 0) + 1);
  }
  const removed = before.filter((event) => {
    const key = eventKey(event);
    const left = unmatched.get(key) ?? 0;
    if (left > 0) {
      unmatched.set(key, left - 1);
    }
    return left === 0;
  });
  // What is left unmatched of each kind was added.
  const added = after.filter((event) => {
    const key = eventKey(event);
    const left = unmatched.get(key);
    if (left > 0) {
      unmatched.set(key, left - 1);
    }
    return left > 0;
  });
  return { added, removed };
}
