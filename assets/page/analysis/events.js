// The open source's tagged events: tagging by key or button, the filter by
// code, and their marks on the timeline; what an event is lives in event-model.js.
import { note, v, videoOnStage } from '../core/stage.js';
import { CTRL_ALT, addShortcuts, keyLabel, shortcutUse } from '../core/shortcuts.js';
import { EMBED_UNFOLLOWED } from './drawer.js';
import { addWorkPart, noteChange, recordWorkStep, replaceWork, workAwaited, workChanged } from './work.js';
import { addTimelineLayer, clipLength, refreshTimeline } from './timeline.js';
import { pressStartStop } from './code-model.js';
import { codeColour, codes } from './codes.js';
import { MAX_EVENTS, checkEvents, copyEvent, copyEvents, derivedId, eventChanges, eventFault, eventTime, insertionIndex, mergeEvents, tagRange, toMillis } from './event-model.js';
import { watchPlayhead } from '../core/playhead.js';
import { labelName, renameEventLabels } from './label-model.js';
import { NO_FILTER, filterEvents, sortEvents } from './event-query.js';

/** @typedef {import('./event-query.js').EventFilter} EventFilter */

/** @typedef {import('./event-model.js').TaggedEvent} TaggedEvent */
/** @typedef {import('./event-model.js').EventIn} EventIn */
/** @typedef {Readonly<TaggedEvent>} KeptEvent */

// Changed only here. Each event is a frozen object known by its id, so that a
// view and an undo step know it however the list moves; an edit puts a new
// object with the same id and a later change time in its place.
/** @type {readonly KeptEvent[]} */
export let events = [];
// Which events are shown (codes, labels, a search of the notes) and the
// list's order; `eventfilter` tells of a change, detail { changed: [fields] }.
/** @type {EventFilter} */
export let eventFilter = NO_FILTER;
// The start/stop codes running now, by name, and the times they started.
// Not work: a source or reload drops them, as nothing was tagged yet.
/** @type {ReadonlyMap<string, number>} */
export let runningCodes = new Map();

/** @param {TaggedEvent} event @returns {KeptEvent} */
function kept(event) {
  return Object.freeze(copyEvent(event, event.id));
}

// A time of change that comes after the one before, whatever the clock did.
/** @param {string} [after] */
function changeTime(after) {
  return new Date(Math.max(Date.now(), after === undefined ? 0 : Date.parse(after) + 1)).toISOString();
}

/** @param {{ start: number, end: number, code: string }} fields @returns {KeptEvent} */
function newEvent({ start, end, code }) {
  const now = changeTime();
  const id = globalThis.crypto?.randomUUID?.() ?? derivedId({ start, end, code, note: now }, Math.random());
  return kept({ id, start, end, code, note: '', created: now, changed: now });
}

// The event tagged last on this opening of the source's work, by id.
let lastTaggedId = null;

// The event tagged last, while it is there, or null.
export function lastTagged() {
  return lastTaggedId === null ? null : eventById(lastTaggedId);
}

/** @param {string} id */
export function eventById(id) {
  return events.find((event) => event.id === id) ?? null;
}

/**
 * The events with their labels renamed, those changed with a later change time.
 * @param {(label: import('./label-model.js').EventLabel) => import('./label-model.js').EventLabel} rename
 */
export function eventsRelabelled(rename) {
  return renameEventLabels(events, rename).map((event, i) => (event === events[i] ? event : { ...event, changed: changeTime(events[i].changed) }));
}

/**
 * The events with one code's name changed.
 * @param {string} old
 * @param {string} name
 */
export function eventsRenamed(old, name) {
  return events.map((event) => event.code === old ? { ...event, code: name, changed: changeTime(event.changed) } : event);
}

// Many events at once (an import, a renamed code): the list is loaded anew.
/** @param {readonly EventIn[]} next */
export function setEventsStep(next) {
  beforeEventsChange();
  replaceWork({ events: copyEvents(next) });
}

// Views with an edit under way (a note being typed) keep it before anything
// else changes the events, so that it lands on its own event.
/** @type {Set<() => void>} */
const pendingEdits = new Set();
/** @param {() => void} commit */
export function commitBeforeChanges(commit) {
  pendingEdits.add(commit);
}

let committing = false;

function beforeEventsChange() {
  // A commit is itself a change, which must not commit again.
  if (committing) {
    return;
  }
  committing = true;
  try {
    pendingEdits.forEach((commit) => commit());
  } finally {
    committing = false;
  }
}

/** @param {readonly KeptEvent[]} added @param {readonly KeptEvent[]} removed */
function applyChange(added, removed) {
  const gone = new Set(removed.map((event) => event.id));
  const list = gone.size ? events.filter((event) => !gone.has(event.id)) : events.slice();
  for (const event of added) {
    list.splice(insertionIndex(list, event), 0, event);
  }
  events = list;
  workChanged('events', { added, removed });
}

// One step that undo takes back: the events removed go, those added come.
/** @param {readonly KeptEvent[]} added @param {readonly KeptEvent[]} removed */
function changeEvents(added, removed) {
  beforeEventsChange();
  applyChange(added, removed);
  recordWorkStep({ undo: () => applyChange(removed, added), redo: () => applyChange(added, removed) });
}

/**
 * Changes fields of the event with that id, as one step.
 * @param {string} id
 * @param {Partial<Pick<TaggedEvent, 'start' | 'end' | 'code' | 'note' | 'labels'>>} fields
 */
export function editEvent(id, fields) {
  const old = eventById(id);
  if (old) {
    changeEvents([kept({ ...old, ...fields, id, created: old.created, changed: changeTime(old.changed) })], [old]);
  }
}

/** @param {string} id */
export function deleteEvent(id) {
  const old = eventById(id);
  if (old) {
    changeEvents([], [old]);
  }
}

// The events shown, by time, worked out again only once the events or the
// filter changed, as the playhead asks for them many times a second.
let shownFor = null;
/** @type {readonly KeptEvent[]} */
let shownNow = [];

export function shownEvents() {
  if (shownFor?.events !== events || shownFor.filter !== eventFilter) {
    shownFor = { events, filter: eventFilter };
    shownNow = filterEvents(events, eventFilter);
  }
  return shownNow;
}

// The events shown in the list's order, as Play all plays them.
export function listedEvents() {
  return sortEvents(shownEvents(), eventFilter.sort, codes.map((code) => code.name));
}

/**
 * Changes what is shown (any of codes, labels, search, sort).
 * @param {Partial<EventFilter>} change
 */
export function setEventFilter(change) {
  const changed = Object.keys(change).filter((field) => JSON.stringify(change[field]) !== JSON.stringify(eventFilter[field]));
  if (!changed.length) {
    return;
  }
  eventFilter = Object.freeze({ ...eventFilter, ...change });
  document.dispatchEvent(new CustomEvent('eventfilter', { detail: { changed } }));
  refreshTimeline();
}

function eventLabel(event) {
  return event.code + ' · ' + eventTime(event.start) + '–' + eventTime(event.end)
    + (event.labels ? ' · ' + event.labels.map(labelName).join(', ') : '') + (event.note ? ' · ' + event.note : '');
}

addTimelineLayer('events', {
  items: shownEvents,
  start: (event) => event.start,
  end: (event) => event.end,
  colour: (event) => codeColour(event.code),
  label: eventLabel,
  kind: 'event'
});

// A running code shows on the timeline from its start to the playhead.
const runningLayer = {
  items: () => [...runningCodes],
  start: ([, start]) => Math.min(start, v.currentTime),
  end: ([, start]) => Math.max(start, v.currentTime),
  colour: ([name]) => codeColour(name),
  label: ([name, start]) => name + ' · running since ' + eventTime(start),
  kind: /** @type {'event'} */ ('event')
};
// The layer set again is asked for its marks anew, as they follow the playhead.
const drawRunning = () => addTimelineLayer('running', runningLayer);
drawRunning();

function setRunning(next) {
  runningCodes = next;
  document.dispatchEvent(new CustomEvent('runningchange'));
  drawRunning();
}

let runningDrawnAt = 0;
watchPlayhead((time) => {
  // Drawn again every tenth of a second of play at most: the whole timeline redraws.
  if (runningCodes.size && Math.abs(time - runningDrawnAt) >= 0.1) {
    runningDrawnAt = time;
    drawRunning();
  }
});
for (const type of ['workload', 'workchange']) {
  document.addEventListener(type, (event) => {
    // Codes renamed or removed stop running; a source's work loading stops them all.
    const detail = /** @type {CustomEvent} */ (event).detail;
    if (runningCodes.size && (type === 'workload' || detail?.part === 'codes')) {
      const left = new Map([...runningCodes].filter(([name]) => type === 'workchange' && codes.some((code) => code.name === name && code.mode === 'startstop')));
      if (left.size !== runningCodes.size) {
        setRunning(left);
      }
    }
  });
}

/** @param {number} i */
export function tagEvent(i) {
  const code = codes[i];
  if (!code) {
    return;
  }
  if (!videoOnStage()) {
    note(EMBED_UNFOLLOWED);
    return;
  }
  const length = clipLength();
  if (!length) {
    note('Nothing to tag yet: the clip\'s length is not known.');
    return;
  }
  // A tag now would be lost when the stored events arrive.
  if (workAwaited()) {
    note('Not tagged: the work on this clip is still loading.');
    return;
  }
  // Saved work must always load again, and a list of more does not.
  if (events.length >= MAX_EVENTS) {
    note('Not tagged: a source holds at most ' + MAX_EVENTS + ' events.');
    return;
  }
  const time = v.currentTime;
  if (code.mode === 'startstop') {
    const pressed = pressStartStop(runningCodes, code.name, toMillis(Math.min(time, length)));
    setRunning(pressed.running);
    if (!pressed.span) {
      note(code.name + ' started at ' + eventTime(time) + ': press it again to end it.');
      return;
    }
    const event = newEvent({ ...pressed.span, code: code.name });
    changeEvents([event], []);
    lastTaggedId = event.id;
    noteChange('Tagged ' + code.name + ': ' + eventTime(event.start) + '–' + eventTime(event.end) + '.');
    return;
  }
  const event = newEvent({ ...tagRange(time, code, length), code: code.name });
  changeEvents([event], []);
  lastTaggedId = event.id;
  noteChange('Tagged ' + code.name + ' at ' + eventTime(time) + ': ' + eventTime(event.start) + '–' + eventTime(event.end) + '.');
}

// The code a key tags, by its place: the numpad's digits stand for the
// digit row's. A key the player took since (a file's code) does not tag.
/** @param {string} key */
function codeOnKey(key) {
  const place = key.replace(/^Numpad/, 'Digit');
  const i = codes.findIndex((code) => code.key === place);
  return i >= 0 && shortcutUse(place) === null ? i : -1;
}

// Ctrl+Alt+1 to 9 show one code's events; Ctrl+Alt+0 shows them all again.
function showCode(i) {
  if (i === null || codes[i]) {
    setEventFilter({ codes: i === null ? [] : [codes[i].name] });
  }
}

// Saved events that fail their check: those that pass are taken, up to the
// limit, and the rest set aside.
function salvageEvents(value) {
  if (!Array.isArray(value)) {
    return { value: undefined, setAside: [value] };
  }
  const taken = [];
  const setAside = [];
  // An id seen already would make two events one.
  const ids = new Set();
  for (const event of value) {
    const fine = eventFault(event, '') === null && taken.length < MAX_EVENTS && !ids.has(event.id);
    if (fine && event.id !== undefined) {
      ids.add(event.id);
    }
    (fine ? taken : setAside).push(event);
  }
  return { value: taken, setAside };
}

addWorkPart('events', {
  // The kept events themselves, in order: frozen, each one the store has
  // already is known unchanged by its identity.
  save: () => events.slice(),
  load: (value) => {
    events = value ? copyEvents(value).map(kept) : [];
  },
  check: checkEvents,
  merge: mergeEvents,
  changes: eventChanges,
  salvage: salvageEvents,
  snapshot: () => events,
  restore: (list) => {
    events = list;
  }
});

// The digits by their place, so that every layout tags from its digit row
// (and the numpad), shown as the user's layout prints them.
const FILTERED = 9;
const digitRange = (chord) => () => chord + keyLabel('Digit1') + ' … ' + keyLabel('Digit' + FILTERED);
const TAG_KEYS = [
  ...Array.from({ length: 10 }, (_, i) => 'Digit' + i),
  ...Array.from({ length: 26 }, (_, i) => 'Key' + String.fromCharCode(65 + i)),
  ...Array.from({ length: 12 }, (_, i) => 'F' + (i + 1))
];
const tagRow = (key, shown) => ({
  code: key, shown, does: 'Tag an event with that code', active: () => codeOnKey(key) >= 0, run: () => tagEvent(codeOnKey(key))
});
// The keys codes have beyond the digit row's, in the codes' order.
const otherKeys = () => codes.map((code) => code.key).filter((key) => key && !key.startsWith('Digit') && codeOnKey(key) >= 0).map(keyLabel).join(' ');

addShortcuts([
  ...TAG_KEYS.filter((key) => key.startsWith('Digit')).map((key) => tagRow(key, key === 'Digit1' ? digitRange('') : null)),
  // A row for the list alone: the keys themselves act by the rows after it.
  { key: '\u0000', active: () => false, shown: otherKeys, does: 'Tag an event with the code on that key (Edit codes assigns them)', run: () => {} },
  ...TAG_KEYS.filter((key) => !key.startsWith('Digit')).map((key) => tagRow(key, null)),
  ...Array.from({ length: 9 }, (_, i) => tagRow('Numpad' + (i + 1), null)),
  ...Array.from({ length: FILTERED }, (_, i) => ({ code: 'Digit' + (i + 1), ctrlAlt: true, shown: i ? null : digitRange(CTRL_ALT), does: 'Show only that code\'s events', run: () => showCode(i) })),
  { code: 'Digit0', ctrlAlt: true, shown: () => CTRL_ALT + keyLabel('Digit0'), does: 'Show every code\'s events', run: () => showCode(null) }
]);
