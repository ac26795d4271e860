// The event list: every event shown, by start, with its code and note to
// edit in place and its delete; Play all and "Loop the event" above it.
import { watchPlayhead } from '../core/playhead.js';
import { codeColour, codes } from './codes.js';
import { MAX_NOTE_LENGTH, eventTime, sameEvent } from './event-model.js';
import { events, setEventsStep, shownCode, shownEvents } from './events.js';
import { currentEvent, playAll, playEvent, playingAll, stopPlayAll } from './playlist.js';

/** @typedef {import('./event-model.js').TaggedEvent} TaggedEvent */

const eventsBox = document.getElementById('events');
eventsBox.innerHTML = '<div class="events-head"><button type="button" id="play-all"></button>'
  + '<label><input type="checkbox" id="loop-event"> Loop the event</label>'
  + '<span id="events-shown"></span></div><ol id="event-list" aria-label="Events"></ol>';
const playAllButton = document.getElementById('play-all');
const loopEventChoice = /** @type {HTMLInputElement} */ (document.getElementById('loop-event'));
const eventsShown = document.getElementById('events-shown');
const eventList = document.getElementById('event-list');
playAllButton.addEventListener('click', () => (playingAll ? stopPlayAll() : playAll()));

function renderPlayAll(on) {
  playAllButton.textContent = on ? '■ Stop' : '▶ Play all';
}
renderPlayAll(false);
document.addEventListener('playallchange', (event) => renderPlayAll(/** @type {CustomEvent} */ (event).detail));

function codeChoice(event, i) {
  const select = document.createElement('select');
  select.className = 'ev-code';
  select.setAttribute('aria-label', 'Code');
  const names = codes.map((code) => code.name);
  if (!names.includes(event.code)) {
    names.push(event.code);
  }
  for (const name of names) {
    select.add(new Option(name, name, false, name === event.code));
  }
  select.addEventListener('change', () => setEventsStep(events.map((e, j) => (j === i ? { ...e, code: select.value } : e))));
  return select;
}

// The event each row shows.
/** @type {WeakMap<Element, TaggedEvent>} */
const rowEvents = new WeakMap();

function eventRow(event, i) {
  const row = document.createElement('li');
  rowEvents.set(row, event);
  row.style.setProperty('--code', codeColour(event.code));
  const time = document.createElement('button');
  time.type = 'button';
  time.className = 'ev-time';
  time.textContent = eventTime(event.start);
  time.title = 'Play ' + eventTime(event.start) + '–' + eventTime(event.end);
  time.addEventListener('click', () => playEvent(event, { loop: loopEventChoice.checked }));
  const text = document.createElement('input');
  text.type = 'text';
  text.className = 'ev-note';
  text.value = event.note;
  text.placeholder = 'note';
  text.maxLength = MAX_NOTE_LENGTH;
  text.setAttribute('aria-label', 'Note');
  text.addEventListener('change', () => setEventsStep(events.map((e, j) => (j === i ? { ...e, note: text.value } : e))));
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'ev-delete';
  remove.textContent = '✕';
  remove.setAttribute('aria-label', 'Delete the event at ' + eventTime(event.start));
  remove.addEventListener('click', () => setEventsStep(events.filter((_, j) => j !== i)));
  row.append(time, codeChoice(event, i), text, remove);
  return row;
}

// The row of the current event, marked while it is current.
let currentRow = null;

function markCurrentRow() {
  const current = currentEvent();
  const row = current && [...eventList.children].find((item) => sameEvent(rowEvents.get(item), current));
  if ((row ?? null) !== currentRow) {
    currentRow?.classList.remove('current');
    currentRow?.removeAttribute('aria-current');
    currentRow = row ?? null;
    currentRow?.classList.add('current');
    currentRow?.setAttribute('aria-current', 'true');
  }
}
watchPlayhead(markCurrentRow);

function renderEvents() {
  eventList.replaceChildren(...events.map((event, i) => /** @type {[TaggedEvent, number]} */ ([event, i]))
    .filter(([event]) => shownCode === null || event.code === shownCode)
    .map(([event, i]) => eventRow(event, i)));
  eventsShown.textContent = (shownCode === null ? 'All codes' : shownCode + ' only') + ' · ' + shownEvents().length + ' of ' + events.length;
  currentRow = null;
  markCurrentRow();
}
for (const type of ['workload', 'eventfilter']) {
  document.addEventListener(type, renderEvents);
}
// The rows show the events and their codes' names and colours.
document.addEventListener('workchange', (event) => {
  const { part } = /** @type {CustomEvent} */ (event).detail;
  if (part === 'events' || part === 'codes') {
    renderEvents();
  }
});
renderEvents();
