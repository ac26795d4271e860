// The label bar: a button for each label of each group, on its key too, that
// puts it on the current or last event; and the editor of groups and labels, shown with the codes'.
import { note } from '../core/stage.js';
import { addShortcuts, keyLabel, shortcutUse } from '../core/shortcuts.js';
import { noteChange } from './work.js';
import { keyField } from './key-field.js';
import { hotkeyFault } from './code-model.js';
import { codes } from './codes.js';
import { eventTime } from './event-model.js';
import { editEvent, eventsRelabelled, lastTagged } from './events.js';
import { currentEvent } from './playlist.js';
import { labelGroups, setLabelGroups } from './labels.js';
import { MAX_EVENT_LABELS, MAX_LABEL_LENGTH, labelKeys, labelName, toggleLabel, typedLabels } from './label-model.js';

/** @typedef {import('./label-model.js').LabelGroup} LabelGroup */
/** @typedef {import('./label-model.js').EventLabel} EventLabel */

const labelBar = document.getElementById('labelbar');
const buttonsBox = document.createElement('div');
buttonsBox.className = 'label-buttons';
labelBar.appendChild(buttonsBox);
let editing = false;
// The editor, and the groups its fields show: kept while they are the groups
// in force, so that a field's own change leaves the focus where it went.
let editor = null;
let editorShows = null;

/**
 * Puts the label on the event being played or under the playhead, else on
 * the event tagged last; a label it has already comes off. One undo step.
 * @param {EventLabel} label
 */
export function applyLabel(label) {
  const event = /** @type {import('./events.js').KeptEvent | null} */ (currentEvent()) ?? lastTagged();
  if (!event) {
    note('No event to label: tag one, or go to one, first.');
    return;
  }
  const { labels, added } = toggleLabel(event.labels ?? [], label);
  if (labels.length > MAX_EVENT_LABELS) {
    note('Not labelled: an event has at most ' + MAX_EVENT_LABELS + ' labels.');
    return;
  }
  editEvent(event.id, { labels });
  const at = event.code + ' at ' + eventTime(event.start);
  noteChange(added ? 'Added ' + labelName(label) + ' to ' + at + '.' : 'Took ' + labelName(label) + ' off ' + at + '.');
}

function labelButton(group, label) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'label';
  button.innerHTML = '<kbd></kbd> <span></span>';
  button.firstChild.textContent = label.key ? keyLabel(label.key) : '';
  button.lastChild.textContent = label.text;
  button.dataset.group = group.name;
  button.dataset.text = label.text;
  const name = labelName({ group: group.name, text: label.text });
  button.title = 'Add ' + name + ' to the current or last event, or take it off';
  button.setAttribute('aria-label', name);
  button.addEventListener('click', () => applyLabel({ group: group.name, text: label.text }));
  return button;
}

function renderButtons(groups) {
  buttonsBox.replaceChildren(...groups.filter((group) => group.labels.length).map((group) => {
    const box = document.createElement('span');
    box.className = 'label-group';
    const name = document.createElement('span');
    name.className = 'label-group-name';
    name.textContent = group.name || 'Labels';
    box.append(name, ...group.labels.map((label) => labelButton(group, label)));
    return box;
  }));
}

// A change made here, as one step; the note says why where it was refused.
function change(next, nextEvents = null, shown = true) {
  if (shown) {
    editorShows = JSON.stringify(next);
  }
  const fault = setLabelGroups(next, nextEvents);
  if (fault) {
    note('The labels were not changed: ' + fault + '.');
    editorShows = null;
    render();
  }
}

// The label on a key, by its place, unless a code or the player has it.
function labelOnKey(key) {
  const place = key.replace(/^Numpad/, 'Digit');
  const label = labelKeys(labelGroups()).get(place);
  return label && shortcutUse(place) === null && !codes.some((code) => code.key === place) ? label : null;
}

// What the codes' and the other labels' keys do, for refusing them to a label.
function keyUses(g, i) {
  const uses = new Map();
  labelGroups().forEach((group, h) => group.labels.forEach((label, j) => {
    if (label.key && (h !== g || j !== i)) {
      uses.set(label.key, 'adds ' + labelName({ group: group.name, text: label.text }));
    }
  }));
  return uses;
}

// The key field: Backspace or Delete leaves the label to its button alone.
function labelKeyField(group, label, g, i) {
  return keyField({
    key: label.key ?? '',
    none: 'no key',
    className: 'label-key',
    label: 'Key of ' + labelName({ group: group.name, text: label.text }),
    fault: (place) => hotkeyFault(place, keyLabel(place), shortcutUse(place), codes, -1, keyUses(g, i)),
    assign: (place) => {
      const next = labelGroups();
      next[g].labels[i].key = place;
      change(next);
    }
  });
}

function textInput(value, label, set) {
  const input = document.createElement('input');
  input.type = 'text';
  input.value = value;
  input.maxLength = MAX_LABEL_LENGTH;
  input.size = Math.max(3, Math.min(12, value.length + 1));
  input.setAttribute('aria-label', label);
  input.addEventListener('change', () => set(input.value.trim()));
  return input;
}

function groupEditor(group, g) {
  const row = document.createElement('div');
  row.className = 'label-edit';
  const name = textInput(group.name, 'Name of label group ' + (g + 1), (value) => {
    if (value === group.name) {
      return;
    }
    const next = labelGroups();
    next[g].name = value;
    change(next, eventsRelabelled((label) => (label.group === group.name ? { group: value, text: label.text } : label)));
  });
  name.className = 'group-name';
  row.append(name);
  group.labels.forEach((label, i) => {
    const item = document.createElement('span');
    item.className = 'label-item';
    const text = textInput(label.text, 'Label ' + (i + 1) + ' of ' + (group.name || 'the group'), (value) => {
      if (value === label.text) {
        return;
      }
      const next = labelGroups();
      next[g].labels[i].text = value;
      change(next, eventsRelabelled((one) => (one.group === group.name && one.text === label.text ? { group: group.name, text: value } : one)));
    });
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = '✕';
    remove.setAttribute('aria-label', 'Remove the label ' + labelName({ group: group.name, text: label.text }));
    remove.addEventListener('click', () => {
      const next = labelGroups();
      next[g].labels.splice(i, 1);
      change(next, null, false);
    });
    item.append(text, labelKeyField(group, label, g, i), remove);
    row.append(item);
  });
  const adding = document.createElement('input');
  adding.type = 'text';
  adding.className = 'label-add';
  adding.placeholder = 'add: Left, Right or 1-23';
  adding.size = 18;
  adding.setAttribute('aria-label', 'Labels to add to ' + (group.name || 'the group'));
  const add = document.createElement('button');
  add.type = 'button';
  add.textContent = 'Add';
  const addTyped = () => {
    const next = labelGroups();
    const texts = typedLabels(adding.value).filter((text) => !next[g].labels.some((label) => label.text === text));
    if (texts.length) {
      next[g].labels.push(...texts.map((text) => ({ text, key: '' })));
      change(next, null, false);
    }
  };
  add.addEventListener('click', addTyped);
  adding.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      addTyped();
    }
  });
  const removeGroup = document.createElement('button');
  removeGroup.type = 'button';
  removeGroup.textContent = 'Remove group';
  removeGroup.setAttribute('aria-label', 'Remove label group ' + (group.name || (g + 1)));
  removeGroup.addEventListener('click', () => change(labelGroups().filter((_, h) => h !== g), null, false));
  row.append(adding, add, removeGroup);
  return row;
}

function makeEditor(groups) {
  const box = document.createElement('div');
  box.className = 'label-editors';
  const heading = document.createElement('div');
  heading.className = 'label-editors-head';
  heading.textContent = 'Label groups';
  box.append(heading, ...groups.map(groupEditor));
  const add = document.createElement('button');
  add.type = 'button';
  add.className = 'group-add';
  add.textContent = 'Add label group';
  add.addEventListener('click', () => {
    const next = labelGroups();
    let n = next.length + 1;
    while (next.some((group) => group.name === 'Group ' + n)) {
      n += 1;
    }
    next.push({ name: 'Group ' + n, labels: [] });
    change(next, null, false);
  });
  box.append(add);
  return box;
}

function render() {
  const groups = labelGroups();
  renderButtons(groups);
  labelBar.hidden = !editing && !groups.some((group) => group.labels.length);
  labelBar.classList.toggle('editing', editing);
  const shows = JSON.stringify(groups);
  if (editing && editor && editorShows === shows) {
    return;
  }
  editor?.remove();
  editor = editing ? makeEditor(groups) : null;
  editorShows = editing ? shows : null;
  if (editor) {
    labelBar.appendChild(editor);
  }
}

document.addEventListener('codeediting', (event) => {
  editing = /** @type {CustomEvent} */ (event).detail;
  render();
});
document.addEventListener('workload', render);
document.addEventListener('keylayoutchange', render);
document.addEventListener('workchange', (event) => {
  if (/** @type {CustomEvent} */ (event).detail.part === 'labelGroups') {
    render();
  }
});
render();

const LABEL_KEYS = [
  ...Array.from({ length: 10 }, (_, i) => 'Digit' + i),
  ...Array.from({ length: 9 }, (_, i) => 'Numpad' + (i + 1)),
  ...Array.from({ length: 26 }, (_, i) => 'Key' + String.fromCharCode(65 + i)),
  ...Array.from({ length: 12 }, (_, i) => 'F' + (i + 1))
];
const assignedKeys = () => [...labelKeys(labelGroups()).keys()].filter((key) => labelOnKey(key)).map(keyLabel).join(' ');

addShortcuts([
  // A row for the list alone: the keys themselves act by the rows after it.
  { key: '\u0000', active: () => false, shown: assignedKeys, does: 'Add that label to the current or last event, or take it off (Edit codes assigns the keys)', run: () => {} },
  ...LABEL_KEYS.map((key) => ({ code: key, shown: null, does: 'Add a label', active: () => labelOnKey(key) !== null, run: () => applyLabel(labelOnKey(key)) }))
]);
