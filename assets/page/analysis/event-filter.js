// The event list's filter and order: a search of the notes, the sort, and a
// panel of the codes and labels to show, any together; what passes lives in event-query.js.
import { codes } from './codes.js';
import { eventFilter, setEventFilter } from './events.js';
import { EVENT_SORTS, NO_FILTER } from './event-query.js';
import { labelKey } from './label-model.js';
import { labelGroups } from './labels.js';

const head = document.querySelector('#events .events-head');
const controls = document.createElement('span');
controls.className = 'event-query';
controls.innerHTML = '<input type="search" id="event-search" placeholder="Search notes" aria-label="Search the notes" size="14">'
  + '<label>Sort <select id="event-sort"></select></label>'
  + '<button type="button" id="event-filter-toggle" aria-expanded="false" aria-controls="event-filter">Filter ▾</button>';
head.appendChild(controls);
const panel = document.createElement('div');
panel.id = 'event-filter';
panel.setAttribute('role', 'group');
panel.setAttribute('aria-label', 'Show the events of');
panel.hidden = true;
document.getElementById('events').appendChild(panel);

const search = /** @type {HTMLInputElement} */ (document.getElementById('event-search'));
const sort = /** @type {HTMLSelectElement} */ (document.getElementById('event-sort'));
const toggle = document.getElementById('event-filter-toggle');
sort.append(...EVENT_SORTS.map((by) => new Option(by, by)));
search.addEventListener('input', () => setEventFilter({ search: search.value }));
sort.addEventListener('change', () => setEventFilter({ sort: /** @type {any} */ (sort.value) }));
toggle.addEventListener('click', () => {
  panel.hidden = !panel.hidden;
  toggle.setAttribute('aria-expanded', String(!panel.hidden));
  renderPanel();
});

// One row of ticks: its title and, for each choice, its value and text.
function tickRow(title, choices, chosen, set) {
  const row = document.createElement('div');
  row.className = 'filter-row';
  const name = document.createElement('span');
  name.className = 'filter-title';
  name.textContent = title;
  row.append(name, ...choices.map(({ value, text }) => {
    const label = document.createElement('label');
    const tick = document.createElement('input');
    tick.type = 'checkbox';
    tick.value = value;
    tick.checked = chosen.includes(value);
    tick.addEventListener('change', () => set(tick.checked ? [...chosen, value] : chosen.filter((one) => one !== value)));
    label.append(tick, ' ' + text);
    return label;
  }));
  return row;
}

// The codes in force and the labels of the groups, with any chosen since gone.
function renderPanel() {
  const { sort: by, search: text } = eventFilter;
  if (sort.value !== by) {
    sort.value = by;
  }
  if (search.value !== text) {
    search.value = text;
  }
  toggle.classList.toggle('filtering', eventFilter.codes.length > 0 || eventFilter.labels.length > 0);
  if (panel.hidden) {
    return;
  }
  const codeNames = [...new Set([...codes.map((code) => code.name), ...eventFilter.codes])];
  const rows = [tickRow('Codes', codeNames.map((name) => ({ value: name, text: name })), eventFilter.codes, (next) => setEventFilter({ codes: next }))];
  const offered = new Set();
  for (const group of labelGroups()) {
    const choices = group.labels.map(({ text }) => ({ value: labelKey({ group: group.name, text }), text }));
    choices.forEach(({ value }) => offered.add(value));
    if (choices.length) {
      rows.push(tickRow(group.name || 'Labels', choices, eventFilter.labels, (next) => setEventFilter({ labels: next })));
    }
  }
  const gone = eventFilter.labels.filter((key) => !offered.has(key));
  if (gone.length) {
    rows.push(tickRow('Other labels', gone.map((key) => ({ value: key, text: key.replace('\n', ': ') })), eventFilter.labels, (next) => setEventFilter({ labels: next })));
  }
  const clear = document.createElement('button');
  clear.type = 'button';
  clear.id = 'event-filter-clear';
  clear.textContent = 'Show all';
  clear.addEventListener('click', () => setEventFilter({ codes: NO_FILTER.codes, labels: NO_FILTER.labels, search: NO_FILTER.search }));
  panel.replaceChildren(...rows, clear);
}

document.addEventListener('eventfilter', renderPanel);
document.addEventListener('workload', renderPanel);
document.addEventListener('workchange', (event) => {
  const { part } = /** @type {CustomEvent} */ (event).detail;
  if (part === 'codes' || part === 'labelGroups') {
    renderPanel();
  }
});
renderPanel();
