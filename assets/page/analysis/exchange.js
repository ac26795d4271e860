// Taking the work to other tools and back: tag lists as CSV, the whole
// project as JSON, an XML edit list; imports merge or replace, all or nothing.
import { note, sourceFileName } from '../core/stage.js';
import { download } from '../core/download.js';
import { noWorkReason } from './drawer.js';
import { checkWork, noteChange, projectWork, replaceWork, workAwaited, workProject, workSource } from './work.js';
import { MAX_CODES, bringCodes, namedCodes } from './code-model.js';
import { codes } from './codes.js';
import { copyEvents, mergeEvents } from './event-model.js';
import { events } from './events.js';
import { csvEvents, eventsCsv } from './csv.js';
import { eventsXml } from './xml.js';

const EXPORTS = [
  { label: 'CSV', name: () => 'tags-' + sourceFileName() + '.csv', type: 'text/csv;charset=utf-8', body: () => eventsCsv(events) },
  { label: 'Project', name: () => 'project-' + sourceFileName() + '.json', type: 'application/json', body: () => JSON.stringify(workProject(), null, 2) + '\n' },
  { label: 'XML', name: () => 'tags-' + sourceFileName() + '.xml', type: 'application/xml', body: () => eventsXml(events, codes) }
];

function exportWork(format) {
  if (!workSource) {
    note(noWorkReason());
    return;
  }
  const name = format.name();
  download(new Blob([format.body()], { type: format.type }), name);
  note('Saved ' + name + '.');
}

// Names as a sentence lists them: "A", "A and B", "A, B and C".
function nameList(names) {
  return names.length < 2 ? names.join('') : names.slice(0, -1).join(', ') + ' and ' + names[names.length - 1];
}

function usedCodes(list) {
  return new Set(list.map((event) => event.code));
}

// What the note adds on the codes an import brought in: the codes that made
// room, and those that found none, whose events stay, as a removed code's do.
function codesTold({ room, left }, used) {
  let told = '';
  if (room.length) {
    told += ' ' + nameList(room.map(({ gone }) => gone)) + ' made room for ' + nameList(room.map(({ came }) => came)) + '.';
  }
  if (left.length) {
    told += ' No room among the ' + MAX_CODES + ' codes for ' + nameList(left) + '.';
    const kept = left.filter((name) => used.has(name));
    if (kept.length) {
      told += ' The events of ' + nameList(kept) + ' are kept, in grey.';
    }
  }
  return told;
}

// The file's codes brought into the values, and what the note says of them.
function withCodes(values, current, incoming) {
  const used = usedCodes(values.events ?? events);
  const brought = bringCodes(current, incoming, used);
  const next = { ...values, codes: brought.codes };
  const fault = checkWork(next);
  if (fault) {
    throw new Error(fault);
  }
  return { values: next, told: codesTold(brought, used) };
}

// Each import reads its file into the part values it would load, with what
// the note should say of the codes, or throws. A CSV's codes are those its
// events name; a replace takes the file's codes alone.
function csvWork(text, mode) {
  const incoming = csvEvents(text);
  const replacing = mode === 'replace';
  const values = { events: replacing ? copyEvents(incoming) : mergeEvents(events, incoming) };
  return withCodes(values, replacing ? [] : codes, namedCodes(incoming, codes));
}

function jsonWork(text, mode) {
  let project;
  try {
    project = JSON.parse(text);
  } catch (error) {
    throw new Error('the file is not complete JSON (' + error.message + ')');
  }
  const values = projectWork(project, mode);
  return mode === 'replace' ? { values, told: '' } : withCodes(values, codes, project.codes ?? []);
}

const IMPORTS = [
  { extension: '.json', read: jsonWork },
  { extension: '.csv', read: csvWork }
];
const IMPORT_QUESTION = 'Replace all the work on this clip with the file\'s? Undo takes it back.';

// The file is read and checked whole before anything is asked or touched.
async function importWork(file, mode) {
  const format = IMPORTS.find(({ extension }) => file.name.toLowerCase().endsWith(extension));
  let read;
  try {
    if (!workSource) {
      throw new Error(workAwaited() ? 'the work on this clip is still loading' : noWorkReason());
    }
    if (!format) {
      throw new Error('only ' + IMPORTS.map(({ extension }) => extension).join(' and ') + ' files can be imported');
    }
    read = format.read(await file.text(), mode);
  } catch (error) {
    note('Nothing imported from ' + file.name + ': ' + error.message.replace(/\.$/, '') + '.');
    return;
  }
  if (mode === 'replace' && !confirm(IMPORT_QUESTION)) {
    note('Nothing imported.');
    return;
  }
  const before = events.length;
  replaceWork(read.values);
  const count = (n) => n + (n === 1 ? ' event' : ' events');
  noteChange('Imported ' + file.name + ': ' + (mode === 'replace' ? count(events.length) + '.' : count(events.length - before) + ' added.')
    + read.told);
}

const drawerSide = document.getElementById('drawer-side');
drawerSide.innerHTML = '<div class="files">Save <span id="exports"></span></div>'
  + '<div class="files"><label>Import <select id="import-mode"><option value="merge">merge</option>'
  + '<option value="replace">replace</option></select></label> <button type="button" id="import-pick">Choose file…</button>'
  + '<input type="file" id="import-file" accept=".json,.csv" hidden></div>';
for (const format of EXPORTS) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = format.label;
  button.dataset.format = format.label.toLowerCase();
  button.addEventListener('click', () => exportWork(format));
  document.getElementById('exports').append(button, ' ');
}
const importFile = /** @type {HTMLInputElement} */ (document.getElementById('import-file'));
document.getElementById('import-pick').addEventListener('click', () => importFile.click());
importFile.addEventListener('change', () => {
  const file = importFile.files[0];
  importFile.value = '';
  if (file) {
    importWork(file, /** @type {HTMLSelectElement} */ (document.getElementById('import-mode')).value);
  }
});
