// What a tagged event is, without the page: its identity, times and labels, its
// order, how a list of events is checked, copied, merged and compared, the range a tag spans.
import { MAX_NAME_LENGTH } from './code-model.js';
import { parseTime, preciseTime } from '../core/time.js';
import { countBefore } from '../core/sorted.js';
import { copyEventLabels, eventLabelsFault } from './label-model.js';

/**
 * An event: an id that stays with it wherever it goes (a UUID), seconds from
 * the clip's start, kept to the millisecond, the name of its code, a free
 * note, its labels in the order added (an event without any lacks the
 * field, so that files of events without labels stay as they were), and
 * when it was made and last changed (ISO 8601 times in UTC).
 * @typedef {{
 *   id: string, start: number, end: number, code: string, note: string,
 *   labels?: readonly EventLabel[], created: string, changed: string
 * }} TaggedEvent
 * @typedef {import('./label-model.js').EventLabel} EventLabel
 */

/**
 * An event as it comes in from a file or an older store: what it lacks
 * the copy gives it.
 * @typedef {{
 *   id?: string, start: number, end: number, code: string, note: string,
 *   labels?: readonly EventLabel[], created?: string, changed?: string
 * }} EventIn
 */

export const MAX_EVENTS = 10000;
export const MAX_NOTE_LENGTH = 2000;
const MAX_ID_LENGTH = 64;
// The time given to an event whose times are not known: before every change.
export const UNKNOWN_TIME = new Date(0).toISOString();
const ISO_TIME = /^\d{4}-\d\d-\d\dT\d\d:\d\d(:\d\d(\.\d+)?)?(Z|[+-]\d\d:\d\d)$/;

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
 * By start, then end, code, note and id, so that every list has one order.
 * @param {EventIn} a
 * @param {EventIn} b
 */
export function byStart(a, b) {
  return a.start - b.start || a.end - b.end || a.code.localeCompare(b.code) || a.note.localeCompare(b.note)
    || (a.id ?? '').localeCompare(b.id ?? '');
}

/** @param {EventIn} event */
function contentKey({ start, end, code, note, labels = [] }) {
  return JSON.stringify([start, end, code, note, ...labels.map(({ group, text }) => [group, text])]);
}

// Four 32-bit FNV-1a lanes from different seeds, each mixed at the end as
// MurmurHash3 does, written as a UUID of version 8 (one of its own making).
function hashId(text) {
  const lanes = [0x811c9dc5, 0x01000193, 0x9e3779b9, 0x85ebca6b];
  const hex = lanes.map((seed, lane) => {
    let h = seed ^ lane;
    for (let i = 0; i < text.length; i += 1) {
      h = Math.imul(h ^ text.charCodeAt(i), 0x01000193);
    }
    h = Math.imul(h ^ (h >>> 16), 0x85ebca6b);
    h = Math.imul(h ^ (h >>> 13), 0xc2b2ae35);
    return ((h ^ (h >>> 16)) >>> 0).toString(16).padStart(8, '0');
  }).join('');
  const variant = ((parseInt(hex[16], 16) & 0x3) | 0x8).toString(16);
  return hex.slice(0, 8) + '-' + hex.slice(8, 12) + '-8' + hex.slice(13, 16) + '-' + variant + hex.slice(17, 20) + '-' + hex.slice(20);
}

/**
 * The id an event without one is given: made from what it holds and how
 * many alike came before it in its list, so that the same file or old store
 * gives the same ids wherever and however often it is read.
 * @param {EventIn} event
 * @param {number} [alike] how many events alike came before it
 */
export function derivedId(event, alike = 0) {
  return hashId(contentKey(event) + '#' + alike);
}

// A time as the page writes it. Every save copies every event, so a time
// already in that form is kept rather than parsed again.
const PAGE_TIME = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;

/** @param {string} time */
function isoTime(time) {
  return PAGE_TIME.test(time) ? time : new Date(Date.parse(time)).toISOString();
}

/**
 * Copies of the events, by start, each with every field: an id, labels and
 * times where one had none (no labels; the times unknown, before any change).
 * @param {readonly EventIn[]} list
 * @returns {TaggedEvent[]}
 */
export function copyEvents(list) {
  const alike = new Map();
  return list.map((event) => {
    if (event.id !== undefined) {
      return copyEvent(event, event.id);
    }
    const key = contentKey(event);
    const before = alike.get(key) ?? 0;
    alike.set(key, before + 1);
    return copyEvent(event, derivedId(event, before));
  }).sort(byStart);
}

/**
 * One event's fields, with the given id; its labels only where it has
 * some; times not known as before any change, changed as made where not given.
 * @param {EventIn} event
 * @param {string} id
 * @returns {TaggedEvent}
 */
export function copyEvent({ start, end, code, note, labels, created, changed }, id) {
  const made = created === undefined ? UNKNOWN_TIME : isoTime(created);
  const last = changed === undefined ? made : isoTime(changed);
  return labels?.length ? { id, start, end, code, note, labels: copyEventLabels(labels), created: made, changed: last }
    : { id, start, end, code, note, created: made, changed: last };
}

/**
 * Whether two events hold the same, whatever their ids and times.
 * @param {EventIn} a
 * @param {EventIn} b
 */
export function sameEvent(a, b) {
  return contentKey(a) === contentKey(b);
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
  if (event.id !== undefined && (typeof event.id !== 'string' || !event.id.trim() || event.id.length > MAX_ID_LENGTH)) {
    return where + 'the id must be text of 1 to ' + MAX_ID_LENGTH + ' characters';
  }
  for (const field of ['created', 'changed']) {
    if (event[field] !== undefined && (typeof event[field] !== 'string' || !ISO_TIME.test(event[field]) || !Number.isFinite(Date.parse(event[field])))) {
      return where + field + ' is not a date and time (ISO 8601)';
    }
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
  const ids = new Map();
  for (const [i, event] of value.entries()) {
    const fault = eventFault(event, 'event ' + (i + 1) + ': ');
    if (fault) {
      return fault;
    }
    if (event.id !== undefined) {
      if (ids.has(event.id)) {
        return 'event ' + (i + 1) + ': the id of event ' + ids.get(event.id) + ' again';
      }
      ids.set(event.id, i + 1);
    }
  }
  return null;
}

/**
 * One list of the two: an incoming event with the id of one here takes its
 * place where it was changed later; any other is added unless an event
 * holding the same is here already (as from a file without ids).
 * @param {readonly EventIn[]} current
 * @param {readonly EventIn[]} incoming
 * @returns {TaggedEvent[]}
 */
export function mergeEvents(current, incoming) {
  const merged = copyEvents(current);
  // By key, as both lists run to thousands.
  const byId = new Map(merged.map((event, i) => [event.id, i]));
  const known = new Set(merged.map(contentKey));
  for (const event of copyEvents(incoming)) {
    const at = byId.get(event.id);
    if (at !== undefined) {
      if (Date.parse(event.changed) > Date.parse(merged[at].changed)) {
        merged[at] = event;
        known.add(contentKey(event));
      }
    } else if (!known.has(contentKey(event))) {
      byId.set(event.id, merged.length);
      known.add(contentKey(event));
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
  return countBefore(list, (kept) => byStart(kept, event) <= 0);
}

// The longest span in each list searched, so that a search goes back no further.
/** @type {WeakMap<readonly TaggedEvent[], number>} */
const longestSpan = new WeakMap();

/**
 * The last event of a list kept by start whose range holds time, or null:
 * found from where time falls, going back only as far as the longest event
 * reaches, so that following the playhead through a whole match costs little.
 * @template {TaggedEvent} T
 * @param {readonly T[]} list
 * @param {number} time
 * @returns {T | null}
 */
export function latestAt(list, time) {
  let reach = longestSpan.get(list);
  if (reach === undefined) {
    reach = 0;
    for (const event of list) {
      reach = Math.max(reach, event.end - event.start);
    }
    longestSpan.set(list, reach);
  }
  const low = countBefore(list, (event) => event.start <= time);
  for (let i = low - 1; i >= 0 && list[i].start >= time - reach; i--) {
    if (list[i].end >= time) {
      return list[i];
    }
  }
  return null;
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

/**
 * The range an event takes with one edge typed anew (see parseTime), or why
 * it cannot: the edge would pass the other one or the clip's end (length in
 * seconds, 0 while unknown).
 * @param {{ start: number, end: number }} event
 * @param {'start' | 'end'} edge
 * @param {string} text
 * @param {number} length
 * @returns {{ start: number, end: number } | { fault: string }}
 */
export function retimed({ start, end }, edge, text, length) {
  const typed = parseTime(text);
  if ('fault' in typed) {
    return typed;
  }
  const at = typed.seconds;
  if (length > 0 && at > length) {
    return { fault: 'the clip ends at ' + preciseTime(length) };
  }
  if (edge === 'start' && at > end) {
    return { fault: 'the start would come after the end, ' + preciseTime(end) };
  }
  if (edge === 'end' && at < start) {
    return { fault: 'the end would come before the start, ' + preciseTime(start) };
  }
  return edge === 'start' ? { start: at, end } : { start, end: at };
}

// Everything an event holds, its id and times too.
function eventKey(event) {
  return event.id + ' ' + event.created + ' ' + event.changed + ' ' + contentKey(event);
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
