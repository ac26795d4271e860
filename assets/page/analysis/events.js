// The open source's tagged events: tagging by key or button, the filter by
// code, and their marks on the timeline; what an event is lives in event-model.js.
import { note, v, videoOnStage } from '../core/stage.js';
import { CTRL_ALT, addShortcuts, keyLabel } from '../core/shortcuts.js';
import { EMBED_UNFOLLOWED } from './drawer.js';
import { addWorkPart, noteChange, recordWorkStep, replaceWork, workAwaited, workChanged } from './work.js';
import { addTimelineLayer, clipLength, refreshTimeline } from './timeline.js';
import { MAX_CODES } from './code-model.js';
import { codeColour, codes } from './codes.js';
import { MAX_EVENTS, checkEvents, copyEvents, eventChanges, eventFault, eventTime, insertionIndex, mergeEvents, tagRange } from './event-model.js';

/** @typedef {import('./event-model.js').TaggedEvent} TaggedEvent */
/** @typedef {TaggedEvent & { readonly id: number }} KeptEvent */

// Changed only here. Each event is a frozen object with an id of this page's
// own, so that a view and an undo step know it however the list moves; an
// edit puts a new object with the same id in its place. Files never see the ids.
/** @type {readonly KeptEvent[]} */
export let events = [];
// The code name whose events alone are shown, or null for all.
/** @type {string | null} */
export let shownCode = null;
let nextEventId = 1;

/** @param {TaggedEvent} event @param {number} [id] @returns {KeptEvent} */
function kept({ start, end, code, note }, id = nextEventId++) {
  return Object.freeze({ id, start, end, code, note });
}

/** @param {number} id */
export function eventById(id) {
  return events.find((event) => event.id === id) ?? null;
}

/**
 * The events with one code's name changed.
 * @param {string} old
 * @param {string} name
 */
export function eventsRenamed(old, name) {
  return events.map((event) => ({ ...event, code: event.code === old ? name : event.code }));
}

// Many events at once (an import, a renamed code): the list is loaded anew.
/** @param {readonly TaggedEvent[]} next */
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
 * @param {number} id
 * @param {Partial<TaggedEvent>} fields
 */
export function editEvent(id, fields) {
  const old = eventById(id);
  if (old) {
    changeEvents([kept({ ...old, ...fields }, id)], [old]);
  }
}

/** @param {number} id */
export function deleteEvent(id) {
  const old = eventById(id);
  if (old) {
    changeEvents([], [old]);
  }
}

export function shownEvents() {
  return shownCode === null ? events : events.filter((event) => event.code === shownCode);
}

function eventLabel(event) {
  return event.code + ' · ' + eventTime(event.start) + '–' + eventTime(event.end) + (event.note ? ' · ' + event.note : '');
}

addTimelineLayer('events', () => shownEvents().map((event) => ({
  start: event.start, end: event.end, colour: codeColour(event.code), label: () => eventLabel(event), kind: 'event'
})));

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
  const event = kept({ ...tagRange(time, code, length), code: code.name, note: '' });
  changeEvents([event], []);
  noteChange('Tagged ' + code.name + ' at ' + eventTime(time) + ': ' + eventTime(event.start) + '–' + eventTime(event.end) + '.');
}

// Ctrl+Alt+1 to 9 show one code's events; Ctrl+Alt+0 shows them all again.
function showCode(i) {
  shownCode = i === null ? null : codes[i]?.name ?? shownCode;
  document.dispatchEvent(new CustomEvent('eventfilter'));
  refreshTimeline();
}

// Saved events that fail their check: those that pass are taken, up to the
// limit, and the rest set aside.
function salvageEvents(value) {
  if (!Array.isArray(value)) {
    return { value: undefined, setAside: [value] };
  }
  const taken = [];
  const setAside = [];
  for (const event of value) {
    (eventFault(event, '') === null && taken.length < MAX_EVENTS ? taken : setAside).push(event);
  }
  return { value: taken, setAside };
}

addWorkPart('events', {
  save: () => copyEvents(events),
  load: (value) => {
    events = value ? copyEvents(value).map((event) => kept(event)) : [];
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
const digitRange = (chord) => () => chord + keyLabel('Digit1') + ' … ' + keyLabel('Digit' + MAX_CODES);

addShortcuts([
  ...Array.from({ length: MAX_CODES }, (_, i) => ({ code: 'Digit' + (i + 1), shown: i ? null : digitRange(''), does: 'Tag an event with that code', run: () => tagEvent(i) })),
  ...Array.from({ length: MAX_CODES }, (_, i) => ({ code: 'Numpad' + (i + 1), shown: null, does: 'Tag an event with that code', run: () => tagEvent(i) })),
  ...Array.from({ length: MAX_CODES }, (_, i) => ({ code: 'Digit' + (i + 1), ctrlAlt: true, shown: i ? null : digitRange(CTRL_ALT), does: 'Show only that code\'s events', run: () => showCode(i) })),
  { code: 'Digit0', ctrlAlt: true, shown: () => CTRL_ALT + keyLabel('Digit0'), does: 'Show every code\'s events', run: () => showCode(null) }
]);
