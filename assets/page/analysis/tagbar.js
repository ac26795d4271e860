// The tag bar: a button for each code, and the editor that renames,
// recolours, retimes, adds and removes codes, each change one undoable step.
import { note } from '../core/stage.js';
import { keyLabel, shortcutUse } from '../core/shortcuts.js';
import { replaceWork } from './work.js';
import { keyField } from './key-field.js';
import { CODE_LAG, CODE_LEAD, DEFAULT_CODES, MAX_CODES, MAX_CODE_REACH, MAX_NAME_LENGTH, UNCODED_COLOUR, checkCodes, copyCodes, hotkeyFault, keysApart } from './code-model.js';
import { codeNamed, codes } from './codes.js';
import { copyEvents } from './event-model.js';
import { lookalike } from './colours.js';
import { events, eventsRenamed, runningCodes, tagEvent } from './events.js';
import { labelKeys, labelName } from './label-model.js';
import { labelGroups } from './labels.js';

const tagBar = document.getElementById('tagbar');
let editingCodes = false;
// The code editor, and the codes its fields show: kept while they are the
// codes in force, so that a field's own change leaves the focus where it went.
let codeEditors = null;
let editorsShow = null;

function tagButton(code, i) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'tag';
  button.style.setProperty('--code', code.colour);
  button.innerHTML = '<kbd></kbd> <span></span>';
  button.firstChild.textContent = code.key ? keyLabel(code.key) : '';
  button.lastChild.textContent = code.name;
  button.dataset.code = code.name;
  if (code.mode === 'startstop') {
    button.setAttribute('aria-pressed', String(runningCodes.has(code.name)));
  }
  button.title = code.mode === 'startstop' ? 'Start or end ' + code.name
    : 'Tag ' + code.name + ' (' + code.lead + ' s before, ' + code.lag + ' s after)';
  button.addEventListener('click', () => tagEvent(i));
  return button;
}

// Start/stop codes show whether they run; the rest of the bar stays.
function showRunning() {
  for (const button of tagBar.querySelectorAll('.tag[aria-pressed]')) {
    button.setAttribute('aria-pressed', String(runningCodes.has(/** @type {HTMLElement} */ (button).dataset.code)));
  }
}

// What the labels' keys do, for refusing them to a code.
function labelKeyUses() {
  return new Map([...labelKeys(labelGroups())].map(([key, label]) => [key, 'adds ' + labelName(label)]));
}

// The key field: Backspace or Delete leaves the code to its button alone.
function codeKeyField(code, i) {
  const wrap = document.createElement('label');
  wrap.textContent = 'Key ';
  wrap.appendChild(keyField({
    key: code.key,
    none: 'none',
    className: 'code-key',
    label: 'Key of ' + code.name,
    fault: (place) => hotkeyFault(place, keyLabel(place), shortcutUse(place), codes, i, labelKeyUses()),
    assign: (place) => editCode(i, { key: place })
  }));
  return wrap;
}

// One row of the code editor; each field changes the code as one step.
function codeEditor(code, i) {
  const row = document.createElement('div');
  row.className = 'code-edit';
  const field = (label, type, value, set, extra = {}) => {
    const wrap = document.createElement('label');
    wrap.textContent = label + ' ';
    const input = document.createElement('input');
    input.type = type;
    input.value = value;
    Object.assign(input, extra);
    input.addEventListener('change', () => set(input));
    wrap.appendChild(input);
    row.appendChild(wrap);
    return input;
  };
  // An empty field is no 0 s: the check refuses it and the field shows the code again.
  const number = (input) => (input.value.trim() === '' ? NaN : Number(input.value));
  field('Name', 'text', code.name, (input) => renameCode(i, input.value.trim()), { maxLength: MAX_NAME_LENGTH, size: 10 });
  field('Colour', 'color', code.colour, (input) => {
    editCode(i, { colour: input.value });
    warnLookalike(i);
  });
  const timed = { min: 0, max: MAX_CODE_REACH, step: 0.5, disabled: code.mode === 'startstop', title: code.mode === 'startstop' ? 'A start/stop event runs from one press to the next' : '' };
  field('Lead', 'number', code.lead, (input) => editCode(i, { lead: number(input) }), timed);
  field('Lag', 'number', code.lag, (input) => editCode(i, { lag: number(input) }), timed);
  row.appendChild(codeKeyField(code, i));
  const mode = document.createElement('label');
  mode.textContent = 'Mode ';
  const select = document.createElement('select');
  select.className = 'code-mode';
  select.innerHTML = '<option value="instant">instant</option><option value="startstop">start/stop</option>';
  select.value = code.mode;
  // The lead and lag fields change with the mode, so the editor is made anew.
  select.addEventListener('change', () => changeCodes(codes.map((c, j) => (j === i ? { ...c, mode: select.value === 'startstop' ? 'startstop' : 'instant' } : c))));
  mode.appendChild(select);
  row.appendChild(mode);
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.textContent = 'Remove';
  remove.setAttribute('aria-label', 'Remove code ' + (i + 1));
  remove.addEventListener('click', () => changeCodes(codes.filter((_, j) => j !== i)));
  row.appendChild(remove);
  return row;
}

function makeCodeEditors() {
  const editors = document.createElement('div');
  editors.className = 'code-editors';
  editors.append(...codes.map(codeEditor));
  const add = document.createElement('button');
  add.type = 'button';
  add.textContent = 'Add code';
  add.addEventListener('click', addCode);
  editors.appendChild(add);
  // At the limit the button stays in view, saying why it does nothing.
  if (codes.length >= MAX_CODES) {
    add.disabled = true;
    const why = document.createElement('span');
    why.id = 'code-limit';
    why.textContent = 'At most ' + MAX_CODES + ' codes: remove one to add another.';
    add.setAttribute('aria-describedby', why.id);
    editors.appendChild(why);
  }
  return editors;
}

function renderTagBar() {
  const items = codes.map(tagButton);
  const edit = document.createElement('button');
  edit.type = 'button';
  edit.className = 'tag-edit';
  edit.textContent = editingCodes ? 'Done' : 'Edit codes';
  edit.setAttribute('aria-expanded', String(editingCodes));
  edit.addEventListener('click', () => {
    editingCodes = !editingCodes;
    renderTagBar();
    // The label groups' editor opens and closes with the codes'.
    document.dispatchEvent(new CustomEvent('codeediting', { detail: editingCodes }));
  });
  items.push(edit);
  const focused = /** @type {HTMLElement} */ (document.activeElement);
  const focusedItem = focused?.parentElement === tagBar ? focused.dataset.code ?? 'edit' : null;
  tagBar.classList.toggle('editing', editingCodes);
  const kept = editingCodes && codeEditors && editorsShow === JSON.stringify(codes) ? codeEditors : null;
  // The kept editor stays in place: taken out, it would lose the focus.
  for (const child of [...tagBar.children]) {
    if (child !== kept) {
      child.remove();
    }
  }
  tagBar.prepend(...items);
  // The button that had the focus has a new self, which takes it.
  if (focusedItem !== null) {
    items.find((item) => (item.dataset.code ?? 'edit') === focusedItem)?.focus();
  }
  codeEditors = kept;
  if (editingCodes && !kept) {
    codeEditors = makeCodeEditors();
    editorsShow = JSON.stringify(codes);
    tagBar.appendChild(codeEditors);
  }
}

// Changes the codes (and, for a rename, the events) as one step that undo takes back.
function changeCodes(next, nextEvents = null) {
  // A field may report the same value twice; that is no change to undo.
  if (JSON.stringify(next) === JSON.stringify(codes) && !nextEvents) {
    return;
  }
  const before = { codes: copyCodes(codes) };
  const after = { codes: copyCodes(next) };
  if (nextEvents) {
    before.events = copyEvents(events);
    after.events = copyEvents(nextEvents);
  }
  if (checkCodes(after.codes)) {
    note('The codes were not changed: ' + checkCodes(after.codes) + '.');
    renderTagBar();
    return;
  }
  replaceWork(after);
}

// A change made in the editor's own field: the editor shows it already.
function editCode(i, change) {
  const next = copyCodes(codes);
  Object.assign(next[i], change);
  editorsShow = JSON.stringify(next);
  changeCodes(next);
}

// A colour hard to tell from another code's, for anyone, is worth a word.
function warnLookalike(i) {
  const code = codes[i];
  const others = codes.filter((_, j) => j !== i);
  const like = code && lookalike(code.colour, others.map((other) => other.colour));
  if (like) {
    const other = others.find((one) => one.colour === like.other);
    note(code.name + '\'s colour is hard to tell from ' + other.name + '\'s'
      + (like.vision === 'normal' ? '' : ' for people with ' + like.vision) + '.');
  }
}

// A renamed code takes its events with it.
function renameCode(i, name) {
  const old = codes[i].name;
  if (name === old) {
    return;
  }
  const next = copyCodes(codes);
  next[i].name = name;
  editorsShow = JSON.stringify(next);
  changeCodes(next, eventsRenamed(old, name));
}

function addCode() {
  let n = codes.length + 1;
  while (codeNamed('Code ' + n)) {
    n += 1;
  }
  const colour = DEFAULT_CODES.map((code) => code.colour).find((c) => !codes.some((code) => code.colour === c)) ?? UNCODED_COLOUR;
  // A free digit if there is one; any other key is the analyst's choice.
  changeCodes(keysApart([...codes, { name: 'Code ' + n, colour, lead: CODE_LEAD, lag: CODE_LAG, key: 'Digit1', mode: 'instant' }]));
}

document.addEventListener('workload', renderTagBar);
document.addEventListener('runningchange', showRunning);
document.addEventListener('keylayoutchange', renderTagBar);
// The bar shows the codes alone.
document.addEventListener('workchange', (event) => {
  if (/** @type {CustomEvent} */ (event).detail.part === 'codes') {
    renderTagBar();
  }
});
renderTagBar();
