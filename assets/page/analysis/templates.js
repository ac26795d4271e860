// Code window templates: the two the page ships and those saved or opened in
// this browser, put in force for the open source or for every new one, saved as files; and which one the work took.
import { note } from '../core/stage.js';
import { download } from '../core/download.js';
import { fileBase } from '../core/file-names.js';
import { noWorkReason } from './drawer.js';
import { addWorkPart, noteChange, replaceWork, workAwaited, workSource } from './work.js';
import { MAX_NAME_LENGTH, copyCodes, defaultCodes } from './code-model.js';
import { codes } from './codes.js';
import { events } from './events.js';
import { copyLabelGroups } from './label-model.js';
import { labelGroups } from './labels.js';
import { BUILT_IN_TEMPLATES, checkTemplate, makeTemplate } from './template-model.js';

/** @typedef {import('./template-model.js').Template} Template */

// The name of the template the open source's work last took, or ''; it travels in the project.
let templateUsed = '';
addWorkPart('template', {
  save: () => templateUsed,
  load: (value) => {
    templateUsed = value ?? '';
  },
  check: (value) => (typeof value === 'string' && value.length <= MAX_NAME_LENGTH ? null : 'a template\'s name was expected')
});

// Templates saved or opened here are kept for every source, apart from any one's work.
const LIBRARY_KEY = 'orbalix-sports-templates';

/** @returns {Template[]} */
function savedTemplates() {
  try {
    const list = JSON.parse(localStorage.getItem(LIBRARY_KEY) ?? '[]');
    return Array.isArray(list) ? list.filter((template) => checkTemplate(template) === null) : [];
  } catch {
    // Storage turned off or a record spoilt: no saved templates.
    return [];
  }
}

/** @param {Template} template @returns {boolean} whether it was kept */
function keepTemplate(template) {
  const list = [...savedTemplates().filter((one) => one.name !== template.name), template];
  try {
    localStorage.setItem(LIBRARY_KEY, JSON.stringify(list));
    return true;
  } catch {
    return false;
  }
}

// The template a source whose work is new starts with, kept for every source: a template, or none.
const NEW_SOURCE_KEY = 'orbalix-sports-new-source-template';

/** @returns {Template | null} */
function newSourceTemplate() {
  try {
    const template = JSON.parse(localStorage.getItem(NEW_SOURCE_KEY) ?? 'null');
    return template && checkTemplate(template) === null ? template : null;
  } catch {
    return null;
  }
}

/** @param {Template | null} template @returns {boolean} whether it was kept */
function setNewSourceTemplate(template) {
  try {
    if (template) {
      localStorage.setItem(NEW_SOURCE_KEY, JSON.stringify(template));
    } else {
      localStorage.removeItem(NEW_SOURCE_KEY);
    }
    return true;
  } catch {
    return false;
  }
}

const box = document.createElement('div');
box.id = 'templates';
box.hidden = true;
box.innerHTML = '<span class="templates-title">Code window</span>'
  + '<label>Template <select id="template-choice"></select></label> <button type="button" id="template-use">Use</button>'
  + '<label><input type="checkbox" id="template-new"> for new sources</label>'
  + '<label>Name <input type="text" id="template-name" size="14"></label> <button type="button" id="template-save">Save as template</button>'
  + '<button type="button" id="template-open">Open template file…</button><input type="file" id="template-file" accept=".json" hidden>';
document.getElementById('drawer-body').insertBefore(box, document.getElementById('labelbar'));
const choice = /** @type {HTMLSelectElement} */ (document.getElementById('template-choice'));
const nameField = /** @type {HTMLInputElement} */ (document.getElementById('template-name'));
const fileField = /** @type {HTMLInputElement} */ (document.getElementById('template-file'));
const forNew = /** @type {HTMLInputElement} */ (document.getElementById('template-new'));
nameField.maxLength = MAX_NAME_LENGTH;

// Every template offered: the page's own first, then those saved here.
function offered() {
  return [...BUILT_IN_TEMPLATES.map((template) => ({ template, shown: template.name })),
    ...savedTemplates().map((template) => ({ template, shown: template.name + ' (saved)' }))];
}

function renderChoice() {
  choice.replaceChildren(new Option('choose…', ''), ...offered().map(({ shown }, i) => new Option(shown, String(i))));
  nameField.placeholder = templateUsed || 'My code window';
  const chosen = newSourceTemplate();
  forNew.checked = chosen !== null;
  forNew.title = chosen ? 'New sources start with ' + chosen.name : 'New sources start with the page\'s nine codes';
}

// Puts the template's codes and label groups in force, as one step; the
// events keep their codes, shown grey where the template has none of them.
/** @param {Template} template */
function useTemplate(template) {
  if (!workSource) {
    note('The template was not used: ' + (workAwaited() ? 'the work on this clip is still loading.' : noWorkReason()));
    return;
  }
  replaceWork({ codes: copyCodes(template.codes), labelGroups: copyLabelGroups(template.labelGroups ?? []), template: template.name });
  const groups = (template.labelGroups ?? []).length;
  noteChange('Template ' + template.name + ' in force: ' + template.codes.length + ' codes, ' + groups
    + (groups === 1 ? ' label group' : ' label groups') + '. Undo takes it back.');
}

document.getElementById('template-use').addEventListener('click', () => {
  const picked = offered()[Number(choice.value)];
  if (choice.value === '' || !picked) {
    note('Choose a template to use.');
    return;
  }
  useTemplate(picked.template);
});

forNew.addEventListener('change', () => {
  const picked = offered()[Number(choice.value)];
  if (forNew.checked && (choice.value === '' || !picked)) {
    forNew.checked = false;
    note('Choose the template new sources are to start with.');
    return;
  }
  const kept = setNewSourceTemplate(forNew.checked ? picked.template : null);
  renderChoice();
  note(!kept ? 'This browser could not keep the choice.'
    : forNew.checked ? 'New sources start with ' + picked.template.name + '.' : 'New sources start with the page\'s nine codes.');
});

// A source whose work is new (no events, the page's codes, no labels, no
// template) takes the template chosen for new sources, as a step undo takes back.
function startNewSource() {
  const template = newSourceTemplate();
  const fresh = events.length === 0 && !templateUsed && labelGroups().length === 0
    && JSON.stringify(codes) === JSON.stringify(defaultCodes());
  if (template && workSource && fresh) {
    useTemplate(template);
  }
}

document.getElementById('template-save').addEventListener('click', () => {
  const name = nameField.value.trim() || templateUsed || 'My code window';
  if (BUILT_IN_TEMPLATES.some((template) => template.name === name)) {
    note('The template was not saved: ' + name + ' comes with the page; give yours another name.');
    return;
  }
  const template = makeTemplate(name, codes, labelGroups());
  const fault = checkTemplate(template);
  if (fault) {
    note('The template was not saved: ' + fault + '.');
    return;
  }
  const file = 'template-' + fileBase(name + '.json') + '.json';
  download(new Blob([JSON.stringify(template, null, 2) + '\n'], { type: 'application/json' }), file);
  const kept = keepTemplate(template);
  renderChoice();
  note('Saved ' + file + (kept ? ': ' + name + ' can be chosen for any source here.' : ' (this browser could not keep it: open the file to use it).'));
});

document.getElementById('template-open').addEventListener('click', () => fileField.click());
fileField.addEventListener('change', async () => {
  const file = fileField.files[0];
  fileField.value = '';
  if (!file) {
    return;
  }
  let template;
  try {
    template = JSON.parse(await file.text());
  } catch (error) {
    note('Nothing opened from ' + file.name + ': the file is not complete JSON (' + error.message.replace(/\.$/, '') + ').');
    return;
  }
  const fault = checkTemplate(template);
  if (fault) {
    note('Nothing opened from ' + file.name + ': ' + fault + '.');
    return;
  }
  template = makeTemplate(template.name, template.codes, template.labelGroups ?? []);
  keepTemplate(template);
  renderChoice();
  useTemplate(template);
});

document.addEventListener('codeediting', (event) => {
  box.hidden = !(/** @type {CustomEvent} */ (event).detail);
  if (!box.hidden) {
    renderChoice();
  }
});
document.addEventListener('workload', (event) => {
  renderChoice();
  // Once every view has taken the work that arrived.
  if (/** @type {CustomEvent} */ (event).detail) {
    queueMicrotask(startNewSource);
  }
});
renderChoice();
