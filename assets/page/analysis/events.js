// Tagged events: what an event is and how a list of them is checked and
// merged, tagging by key or button, the filter by code, and their marks.
import { note, v } from '../core/stage.js';
import { addShortcuts } from '../core/shortcuts.js';
import { EMBED_UNFOLLOWED, analysable } from './drawer.js';
import { addWorkPart, replaceWork } from './work.js';
import { addTimelineLayer, clipLength, refreshTimeline } from './timeline.js';
import { MAX_CODES, MAX_NAME_LENGTH, codeColour, codes } from './codes.js';

const MAX_EVENTS = 10000;
export const MAX_NOTE_LENGTH = 2000;

export let events = [];
// The code name whose events alone are shown, or null for all.
export let shownCode = null;

// Times are kept to the millisecond, as every export writes them.
export function toMillis(seconds) {
  return Math.round(seconds * 1000) / 1000;
}

// mm:ss.t, minutes never wrapped into hours.
export function eventTime(seconds) {
  const tenths = Math.floor(seconds * 10 + 1e-6);
  const minutes = String(Math.floor(tenths / 600)).padStart(2, '0');
  const rest = tenths % 600;
  return minutes + ':' + String(Math.floor(rest / 10)).padStart(2, '0') + '.' + (rest % 10);
}

function byStart(a, b) {
  return a.start - b.start || a.end - b.end || a.code.localeCompare(b.code) || a.note.localeCompare(b.note);
}

export function copyEvents(list) {
  return list.map(({ start, end, code, note }) => ({ start, end, code, note })).sort(byStart);
}

export function sameEvent(a, b) {
  return a.start === b.start && a.end === b.end && a.code === b.code && a.note === b.note;
}

// The first fault of a list of events, or null; where tells which one.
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
  return null;
}

function checkEvents(value) {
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

// Incoming events are added unless the very same event is here already.
export function mergeEvents(current, incoming) {
  const merged = copyEvents(current);
  for (const event of copyEvents(incoming)) {
    if (!merged.some((kept) => sameEvent(kept, event))) {
      merged.push(event);
    }
  }
  return merged.sort(byStart);
}

export function eventsRenamed(old, name) {
  return events.map((event) => ({ ...event, code: event.code === old ? name : event.code }));
}

export function setEventsStep(next) {
  replaceWork({ events: copyEvents(next) });
}

export function shownEvents() {
  return shownCode === null ? events : events.filter((event) => event.code === shownCode);
}

function eventLabel(event) {
  return event.code + ' · ' + eventTime(event.start) + '–' + eventTime(event.end) + (event.note ? ' · ' + event.note : '');
}

addTimelineLayer('events', () => shownEvents().map((event) => ({
  start: event.start, end: event.end, colour: codeColour(event.code), label: eventLabel(event), kind: 'event'
})));

export function tagEvent(i) {
  const code = codes[i];
  if (!code) {
    return;
  }
  if (!analysable()) {
    note(EMBED_UNFOLLOWED);
    return;
  }
  const length = clipLength();
  if (!length) {
    note('Nothing to tag yet: the clip\'s length is not known.');
    return;
  }
  const time = v.currentTime;
  const event = {
    start: toMillis(Math.max(0, time - code.lead)),
    end: Math.min(toMillis(time + code.lag), Math.floor(length * 1000) / 1000),
    code: code.name,
    note: ''
  };
  setEventsStep([...events, event]);
  note('Tagged ' + code.name + ' at ' + eventTime(time) + ': ' + eventTime(event.start) + '–' + eventTime(event.end) + '.');
}

// Shift+1 to 9 show one code's events; Shift+0 shows them all again.
function showCode(i) {
  shownCode = i === null ? null : codes[i]?.name ?? shownCode;
  document.dispatchEvent(new CustomEvent('eventfilter'));
  refreshTimeline();
}

addWorkPart('events', {
  save: () => copyEvents(events),
  load: (value) => {
    events = value ? copyEvents(value) : [];
  },
  check: checkEvents,
  merge: mergeEvents
});

addShortcuts([
  ...Array.from({ length: MAX_CODES }, (_, i) => ({ key: String(i + 1), shown: i ? null : '1 … 9', does: 'Tag an event with that code', run: () => tagEvent(i) })),
  ...Array.from({ length: MAX_CODES }, (_, i) => ({ code: 'Digit' + (i + 1), shift: true, shown: i ? null : 'Shift+1 … 9', does: 'Show only that code\'s events', run: () => showCode(i) })),
  { code: 'Digit0', shift: true, shown: 'Shift+0', does: 'Show every code\'s events', run: () => showCode(null) }
]);
