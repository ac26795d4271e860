// Tagged events: tagging by key or button, the sorted list with its edits,
// going from one event to the next, the filter by code and Play all.
const MAX_EVENTS = 10000;
const MAX_NOTE_LENGTH = 2000;
// n and p look past an event begun this recently, so p can go on backwards while playing.
const STEP_BACK_SECONDS = 0.5;
// A playhead this far outside the range being played means the user went elsewhere.
const LEFT_RANGE_SECONDS = 0.5;

let events = [];
// The code name whose events alone are shown, or null for all.
let shownCode = null;
// The range being played: { event, queue } (queue: the events Play all has still to play), or null.
let rangePlay = null;
// The event last jumped to, while the playhead is inside it.
let jumpedEvent = null;

// Times are kept to the millisecond, as every export writes them.
function toMillis(seconds) {
  return Math.round(seconds * 1000) / 1000;
}

// mm:ss.t, minutes never wrapped into hours.
function eventTime(seconds) {
  const tenths = Math.floor(seconds * 10 + 1e-6);
  const minutes = String(Math.floor(tenths / 600)).padStart(2, '0');
  const rest = tenths % 600;
  return minutes + ':' + String(Math.floor(rest / 10)).padStart(2, '0') + '.' + (rest % 10);
}

function byStart(a, b) {
  return a.start - b.start || a.end - b.end || a.code.localeCompare(b.code) || a.note.localeCompare(b.note);
}

function copyEvents(list) {
  return list.map(({ start, end, code, note }) => ({ start, end, code, note })).sort(byStart);
}

function sameEvent(a, b) {
  return a.start === b.start && a.end === b.end && a.code === b.code && a.note === b.note;
}

// The first fault of a list of events, or null; where tells which one.
function eventFault(event, where) {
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
function mergeEvents(current, incoming) {
  const merged = copyEvents(current);
  for (const event of copyEvents(incoming)) {
    if (!merged.some((kept) => sameEvent(kept, event))) {
      merged.push(event);
    }
  }
  return merged.sort(byStart);
}

function eventsRenamed(old, name) {
  return events.map((event) => ({ ...event, code: event.code === old ? name : event.code }));
}

function setEventsStep(next) {
  replaceWork({ events: copyEvents(next) });
}

function shownEvents() {
  return shownCode === null ? events : events.filter((event) => event.code === shownCode);
}

function eventLabel(event) {
  return event.code + ' · ' + eventTime(event.start) + '–' + eventTime(event.end) + (event.note ? ' · ' + event.note : '');
}

addTimelineLayer('events', () => shownEvents().map((event) => ({
  start: event.start, end: event.end, colour: codeColour(event.code), label: eventLabel(event), kind: 'event'
})));

function tagEvent(i) {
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

// The event being played or last jumped to, else the latest begun under the playhead.
function currentEvent() {
  const time = v.currentTime;
  const inside = (event) => event.start <= time && time <= event.end;
  const chosen = rangePlay?.event ?? (jumpedEvent && inside(jumpedEvent) ? jumpedEvent : null)
    ?? shownEvents().findLast(inside) ?? null;
  return chosen && { start: chosen.start, end: chosen.end, code: chosen.code, note: chosen.note };
}

function jumpTo(event) {
  jumpedEvent = event;
  v.currentTime = event.start;
}

// Seeks to the event and plays it to its end (then the queue's next, for
// Play all), or loops it where the list asks for that.
function playEvent(event, queue = []) {
  if (!analysable()) {
    return;
  }
  if (queue.length === 0 && loopEventChoice.checked) {
    rangePlay = null;
    setLoop(event.start, event.end);
  } else {
    rangePlay = { event, queue };
  }
  jumpTo(event);
  start();
}

function stopRangePlay() {
  rangePlay = null;
  renderPlayAll();
}

watchPlayhead((time) => {
  if (!rangePlay || v.seeking) {
    return;
  }
  const { event, queue } = rangePlay;
  if (time < event.start - LEFT_RANGE_SECONDS || time > event.end + LEFT_RANGE_SECONDS) {
    stopRangePlay();
  } else if (time >= event.end) {
    if (queue.length) {
      playEvent(queue[0], queue.slice(1));
    } else {
      stopRangePlay();
      v.pause();
    }
  }
});
// Pausing ends what was being played, Play all with it.
v.addEventListener('pause', () => {
  if (rangePlay) {
    stopRangePlay();
  }
});

function playAll() {
  const queue = shownEvents().slice();
  if (!queue.length) {
    note('There are no events to play.');
    return;
  }
  playEvent(queue[0], queue.slice(1));
  renderPlayAll();
}

function stopPlayAll() {
  if (rangePlay) {
    stopRangePlay();
    v.pause();
  }
}

function goToEvent(direction) {
  const time = v.currentTime;
  const list = shownEvents();
  const event = direction > 0 ? list.find((e) => e.start > time + 0.001)
    : list.findLast((e) => e.start < time - STEP_BACK_SECONDS);
  if (event) {
    jumpTo(event);
  }
}

// Shift+1 to 9 show one code's events; Shift+0 shows them all again.
function showCode(i) {
  shownCode = i === null ? null : codes[i]?.name ?? shownCode;
  renderEvents();
  refreshTimeline();
}

const eventsBox = document.getElementById('events');
eventsBox.innerHTML = '<div class="events-head"><button type="button" id="play-all"></button>'
  + '<label><input type="checkbox" id="loop-event"> Loop the event</label>'
  + '<span id="events-shown"></span></div><ol id="event-list" aria-label="Events"></ol>';
const playAllButton = document.getElementById('play-all');
const loopEventChoice = document.getElementById('loop-event');
const eventsShown = document.getElementById('events-shown');
const eventList = document.getElementById('event-list');
playAllButton.addEventListener('click', () => (rangePlay?.queue.length ? stopPlayAll() : playAll()));

function renderPlayAll() {
  const text = rangePlay?.queue.length ? '■ Stop' : '▶ Play all';
  if (playAllButton.textContent !== text) {
    playAllButton.textContent = text;
  }
}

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

function eventRow(event, i) {
  const row = document.createElement('li');
  row.style.setProperty('--code', codeColour(event.code));
  const time = document.createElement('button');
  time.type = 'button';
  time.className = 'ev-time';
  time.textContent = eventTime(event.start);
  time.title = 'Play ' + eventTime(event.start) + '–' + eventTime(event.end);
  time.addEventListener('click', () => playEvent(event));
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

function renderEvents() {
  eventList.replaceChildren(...events.map((event, i) => [event, i])
    .filter(([event]) => shownCode === null || event.code === shownCode)
    .map(([event, i]) => eventRow(event, i)));
  eventsShown.textContent = (shownCode === null ? 'All codes' : shownCode + ' only') + ' · ' + shownEvents().length + ' of ' + events.length;
  renderPlayAll();
}
document.addEventListener('workchange', renderEvents);

addWorkPart('events', {
  save: () => copyEvents(events),
  load: (value) => {
    events = value ? copyEvents(value) : [];
    rangePlay = null;
    jumpedEvent = null;
    renderEvents();
  },
  check: checkEvents,
  merge: mergeEvents
});

addShortcuts([
  ...Array.from({ length: MAX_CODES }, (_, i) => ({ key: String(i + 1), shown: i ? null : '1 … 9', does: 'Tag an event with that code', run: () => tagEvent(i) })),
  { key: 'n', shown: 'N', does: 'Next event', run: () => goToEvent(1), repeats: true },
  { key: 'p', shown: 'P', does: 'Previous event', run: () => goToEvent(-1), repeats: true },
  ...Array.from({ length: MAX_CODES }, (_, i) => ({ code: 'Digit' + (i + 1), shift: true, shown: i ? null : 'Shift+1 … 9', does: 'Show only that code\'s events', run: () => showCode(i) })),
  { code: 'Digit0', shift: true, shown: 'Shift+0', does: 'Show every code\'s events', run: () => showCode(null) },
  { key: 'Escape', shown: 'Esc', does: 'Stop Play all', run: stopPlayAll }
]);
