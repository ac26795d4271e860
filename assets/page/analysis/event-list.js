// The event list: every event shown, in the order chosen, with its code and note to
// edit in place and its delete; Play all and "Loop the event" above it.
// Only the rows in view are made, so the page stays small at any count. A
// row's code is a button that opens a drop-down on use: a drop-down changed
// by the page costs Chrome's autofill a pass over every field of the page.
import { watchPlayhead } from '../core/playhead.js';
import { codeColour, codes } from './codes.js';
import { MAX_NOTE_LENGTH, eventTime } from './event-model.js';
import { labelName } from './label-model.js';
import { commitBeforeChanges, deleteEvent, editEvent, eventFilter, events, listedEvents } from './events.js';
import { filterSummary } from './event-query.js';
import { currentEvent, playAll, playEvent, playingAll, stopPlayAll } from './playlist.js';
import { timeFields } from './event-times.js';

/** @typedef {import('./events.js').KeptEvent} KeptEvent */

// Rows made beyond those in view on each side, so a scroll shows no gap.
const OVERSCAN_ROWS = 3;
// A row's height until one has been measured.
const DEFAULT_ROW_HEIGHT = 24;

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

/**
 * A row's parts, made once; show() puts an event in them.
 * @typedef {{ row: HTMLLIElement, time: HTMLButtonElement, code: HTMLButtonElement,
 *   text: HTMLInputElement, labels: HTMLSpanElement, remove: HTMLButtonElement, times: ReturnType<typeof timeFields>,
 *   event: KeptEvent | null }} Row
 */

/** @type {Map<string, Row>} the rows made, by event id */
const rows = new Map();

/** @returns {Row} */
function makeRow() {
  const row = document.createElement('li');
  const time = document.createElement('button');
  time.type = 'button';
  time.className = 'ev-time';
  const code = document.createElement('button');
  code.type = 'button';
  code.className = 'ev-code';
  code.setAttribute('aria-haspopup', 'listbox');
  const text = document.createElement('input');
  text.type = 'text';
  text.className = 'ev-note';
  text.placeholder = 'note';
  text.maxLength = MAX_NOTE_LENGTH;
  text.setAttribute('aria-label', 'Note');
  const labels = document.createElement('span');
  labels.className = 'ev-labels';
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'ev-delete';
  remove.textContent = '✕';
  /** @type {Row} */
  const parts = { row, time, code, text, labels, remove, times: timeFields(() => parts.event), event: null };
  row.append(time, ...parts.times.elements, code, text, labels, remove);
  // Each acts on the event the row shows now, by its id.
  time.addEventListener('click', () => playEvent(parts.event, { loop: loopEventChoice.checked }));
  code.addEventListener('click', () => chooseCode(parts));
  code.addEventListener('keydown', (event) => codeKey(parts, event));
  text.addEventListener('change', () => commitNote(parts));
  remove.addEventListener('click', () => deleteRow(parts));
  return parts;
}

// The code names offered for an event: the codes in force, and its own if it has gone.
/** @param {KeptEvent} event */
function codeNamesFor(event) {
  const names = codes.map((c) => c.name);
  if (!names.includes(event.code)) {
    names.push(event.code);
  }
  return names;
}

// As on a closed drop-down, the arrows step through the codes and Enter,
// Space or Alt+Down open the list; the page's own keys are left alone.
/** @param {Row} parts @param {KeyboardEvent} event */
function codeKey(parts, event) {
  const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
  if (!parts.event || !step || event.ctrlKey || event.metaKey || event.shiftKey) {
    return;
  }
  event.preventDefault();
  event.stopPropagation();
  if (event.altKey) {
    chooseCode(parts);
    return;
  }
  const names = codeNamesFor(parts.event);
  const next = names[names.indexOf(parts.event.code) + step];
  if (next !== undefined) {
    editEvent(parts.event.id, { code: next });
  }
}

// The drop-down of one row's code, made when it is opened and gone once used.
/** @param {Row} parts */
function chooseCode(parts) {
  const event = parts.event;
  if (!event) {
    return;
  }
  const choice = document.createElement('select');
  choice.className = 'ev-code-choice';
  choice.setAttribute('aria-label', 'Code');
  choice.append(...codeNamesFor(event).map((name) => new Option(name, name, false, name === event.code)));
  let open = true;
  const close = () => {
    if (!open) {
      return;
    }
    open = false;
    const focused = document.activeElement === choice;
    choice.remove();
    parts.code.hidden = false;
    if (focused) {
      parts.code.focus();
    }
  };
  choice.addEventListener('change', () => {
    const id = event.id;
    close();
    editEvent(id, { code: choice.value });
  });
  choice.addEventListener('blur', close);
  choice.addEventListener('keydown', (key) => {
    if (key.key === 'Escape') {
      key.stopPropagation();
      close();
    }
  });
  parts.code.hidden = true;
  parts.code.after(choice);
  choice.focus();
  try {
    choice.showPicker();
  } catch {
    // Without a user's gesture, or where the browser has no picker to show, the list is focused to open.
  }
}

// A delete from the keyboard leaves the focus on the next row's delete, or
// the previous row's at the end (Play all's button with none left), rather
// than on the page.
/** @param {Row} parts */
function deleteRow(parts) {
  const focused = document.activeElement === parts.remove;
  const at = shown.indexOf(parts.event);
  deleteEvent(parts.event.id);
  if (!focused) {
    return;
  }
  const index = Math.min(at, shown.length - 1);
  if (index < 0) {
    playAllButton.focus();
    return;
  }
  eventList.scrollTop = Math.min(eventList.scrollTop, index * rowPitch());
  renderWindow();
  rows.get(shown[index].id)?.remove.focus();
}

// A note's own step must not commit the same note again first (kept with Enter, it still has the focus).
let committingNote = false;

/** @param {Row} parts */
function commitNote(parts) {
  if (!committingNote && parts.event && parts.text.value !== parts.event.note && eventList.contains(parts.row)) {
    committingNote = true;
    try {
      editEvent(parts.event.id, { note: parts.text.value });
    } finally {
      committingNote = false;
    }
  }
}

// A note or time typed but not yet kept lands on its own event before another change.
commitBeforeChanges(() => {
  const focused = document.activeElement;
  for (const parts of rows.values()) {
    if (parts.text === focused) {
      commitNote(parts);
    }
    parts.times.commitTyped();
  }
});

/** @param {Row} parts @param {KeptEvent} event */
function showEvent(parts, event) {
  const { row, time, code, text, labels, remove } = parts;
  if (parts.event === event) {
    return;
  }
  parts.event = event;
  row.style.setProperty('--code', codeColour(event.code));
  time.textContent = eventTime(event.start);
  time.title = 'Play ' + eventTime(event.start) + '–' + eventTime(event.end);
  parts.times.show(event);
  // A field being typed in keeps what the user typed.
  if (text !== document.activeElement || text.value === event.note) {
    text.value = event.note;
  }
  code.value = event.code;
  code.textContent = event.code;
  code.title = event.code;
  code.setAttribute('aria-label', 'Code: ' + event.code);
  labels.textContent = (event.labels ?? []).map(labelName).join(', ');
  labels.title = labels.textContent;
  remove.setAttribute('aria-label', 'Delete the event at ' + eventTime(event.start));
}

/** @param {Element} element @param {string} name @param {string} value */
function setAttributeOnce(element, name, value) {
  if (element.getAttribute(name) !== value) {
    element.setAttribute(name, value);
  }
}

/** @type {readonly KeptEvent[]} the events shown, in the list's order */
let shown = [];
let rowHeight = 0;
let windowFirst = -1;
let windowLast = -1;
// The list's height and scroll as last told, so that following a change never
// makes the browser lay out the page before its time.
const listBox = { height: 0, scroll: 0 };

function rowPitch() {
  return rowHeight || DEFAULT_ROW_HEIGHT;
}

// Makes the rows now in view (and a few around), reusing those already made.
function renderWindow(force = false) {
  const pitch = rowPitch();
  const inView = Math.ceil(listBox.height / pitch);
  const first = Math.max(0, Math.min(Math.floor(listBox.scroll / pitch), shown.length) - OVERSCAN_ROWS);
  const last = Math.min(shown.length, first + inView + 2 * OVERSCAN_ROWS);
  if (!force && first === windowFirst && last === windowLast) {
    return;
  }
  windowFirst = first;
  windowLast = last;
  const wanted = shown.slice(first, last);
  const ids = new Set(wanted.map((event) => event.id));
  // Rows that leave the view are passed on to those that come into it, as
  // the list follows the playhead several times a second; one with the
  // focus goes, so that what is typed in it never lands on another event.
  const spare = [];
  for (const [id, parts] of rows) {
    if (!ids.has(id)) {
      rows.delete(id);
      if (parts.row.contains(document.activeElement)) {
        parts.row.remove();
      } else {
        spare.push(parts);
      }
    }
  }
  // Taken in the order they stand, so that where every row gets a new event
  // (a jump of the list) none moves: a row moved costs Chrome's autofill a pass.
  spare.sort((a, b) => (a.row.compareDocumentPosition(b.row) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
  const list = wanted.map((event, i) => {
    let parts = rows.get(event.id);
    if (!parts) {
      parts = spare.shift() ?? makeRow();
      rows.set(event.id, parts);
    }
    showEvent(parts, event);
    setAttributeOnce(parts.row, 'aria-posinset', String(first + i + 1));
    setAttributeOnce(parts.row, 'aria-setsize', String(shown.length));
    return parts.row;
  });
  for (const parts of spare) {
    parts.row.remove();
  }
  // Rows stay where they are where they can, so a field keeps its focus.
  list.forEach((row, i) => {
    if (eventList.children[i] !== row) {
      eventList.insertBefore(row, eventList.children[i] ?? null);
    }
  });
  // The rows not made take their room as margins of the first and last made,
  // as padding would not scroll within the list's height.
  list.forEach((row, i) => {
    const top = i === 0 ? first * pitch + 'px' : '';
    const bottom = i === list.length - 1 ? (shown.length - last) * pitch + 'px' : '';
    if (row.style.marginTop !== top) {
      row.style.marginTop = top;
    }
    if (row.style.marginBottom !== bottom) {
      row.style.marginBottom = bottom;
    }
  });
  if (!rowHeight && list.length && list[0].offsetHeight) {
    rowHeight = list[0].offsetHeight;
    renderWindow(true);
    return;
  }
  markCurrentRow();
}
eventList.addEventListener('scroll', () => {
  listBox.scroll = eventList.scrollTop;
  renderWindow();
});
// Opening the drawer gives the list its size.
new ResizeObserver(([entry]) => {
  listBox.height = entry.contentRect.height;
  renderWindow();
}).observe(eventList);

// The row of the current event, marked while it is current and scrolled into view.
let currentRow = null;
let currentId = null;

function markCurrentRow() {
  const current = /** @type {KeptEvent | null} */ (currentEvent());
  const id = current?.id ?? null;
  if (id !== currentId) {
    currentId = id;
    scrollToCurrent();
  }
  const row = id === null ? null : rows.get(id)?.row ?? null;
  if (row !== currentRow) {
    currentRow?.classList.remove('current');
    currentRow?.removeAttribute('aria-current');
    currentRow = row;
    currentRow?.classList.add('current');
    currentRow?.setAttribute('aria-current', 'true');
  }
}
watchPlayhead(markCurrentRow);

function scrollToCurrent() {
  const at = shown.findIndex((event) => event.id === currentId);
  if (at < 0 || !listBox.height) {
    return;
  }
  const pitch = rowPitch();
  if (at * pitch < listBox.scroll || (at + 1) * pitch > listBox.scroll + listBox.height) {
    listBox.scroll = Math.max(0, at * pitch - listBox.height / 3);
    eventList.scrollTop = listBox.scroll;
  }
}

function renderEvents() {
  shown = listedEvents();
  eventsShown.textContent = filterSummary(eventFilter) + ' · ' + shown.length + ' of ' + events.length;
  renderWindow(true);
}
for (const type of ['workload', 'eventfilter']) {
  document.addEventListener(type, renderEvents);
}
// The rows show the events and their codes' names and colours.
document.addEventListener('workchange', (event) => {
  const { part } = /** @type {CustomEvent} */ (event).detail;
  if (part === 'codes') {
    for (const parts of rows.values()) {
      parts.event = null;
    }
  }
  if (part === 'events' || part === 'codes') {
    renderEvents();
  }
});
renderEvents();
