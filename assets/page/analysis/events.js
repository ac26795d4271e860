// The open source's tagged events: tagging by key or button, the filter by
// code, and their marks on the timeline; what an event is lives in event-model.js.
import { note, v, videoOnStage } from '../core/stage.js';
import { CTRL_ALT, addShortcuts, keyLabel } from '../core/shortcuts.js';
import { EMBED_UNFOLLOWED } from './drawer.js';
import { addWorkPart, replaceWork } from './work.js';
import { addTimelineLayer, clipLength, refreshTimeline } from './timeline.js';
import { MAX_CODES } from './code-model.js';
import { codeColour, codes } from './codes.js';
import { checkEvents, copyEvents, eventChanges, eventTime, mergeEvents, tagRange } from './event-model.js';

/** @typedef {import('./event-model.js').TaggedEvent} TaggedEvent */

// Changed only here, by loading the work.
/** @type {readonly TaggedEvent[]} */
export let events = [];
// The code name whose events alone are shown, or null for all.
/** @type {string | null} */
export let shownCode = null;

/**
 * The events with one code's name changed.
 * @param {string} old
 * @param {string} name
 */
export function eventsRenamed(old, name) {
  return events.map((event) => ({ ...event, code: event.code === old ? name : event.code }));
}

/** @param {readonly TaggedEvent[]} next */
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
  const time = v.currentTime;
  const event = { ...tagRange(time, code, length), code: code.name, note: '' };
  setEventsStep([...events, event]);
  note('Tagged ' + code.name + ' at ' + eventTime(time) + ': ' + eventTime(event.start) + '–' + eventTime(event.end) + '.');
}

// Ctrl+Alt+1 to 9 show one code's events; Ctrl+Alt+0 shows them all again.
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
  merge: mergeEvents,
  changes: eventChanges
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
