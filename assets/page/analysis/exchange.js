// Taking the work to other tools and back: tag lists as CSV, the whole
// project as JSON, an XML edit list; imports merge or replace, all or nothing.
import { note, sourceFileName } from '../core/stage.js';
import { download } from '../core/download.js';
import { noWorkReason } from './drawer.js';
import { addWorkPart, checkWork, noteChange, projectWork, replaceWork, workAwaited, workProject, workSource } from './work.js';
import { MAX_CODES, bringCodes, namedCodes } from './code-model.js';
import { codes } from './codes.js';
import { copyEvents, mergeEvents } from './event-model.js';
import { events } from './events.js';
import { labelGroups } from './labels.js';
import { mergeLabelGroups } from './label-model.js';
import { csvTable, eventsCsv } from './csv.js';
import { editList, eventsXml, withoutDeclaration, xmlFileText } from './xml.js';

// When the session an edit list came from started, as its file wrote it, so
// that the list goes back out as it came in; null until one is imported.
/** @type {{ startTime: string } | null} */
let session = null;
const MAX_START_TIME_LENGTH = 100;
addWorkPart('session', {
  save: () => session && { startTime: session.startTime },
  load: (value) => {
    session = value ? { startTime: value.startTime } : null;
  },
  check: (value) => value === null || (value && typeof value === 'object' && typeof value.startTime === 'string'
    && value.startTime.length <= MAX_START_TIME_LENGTH) ? null : 'a start time of at most ' + MAX_START_TIME_LENGTH + ' characters was expected',
  merge: (current, incoming) => current ?? incoming
});

const groupNames = () => labelGroups().map((group) => group.name);
const csvOf = (spreadsheet) => () => eventsCsv(events, { groups: groupNames(), spreadsheet });
const EXPORTS = [
  { label: 'CSV', name: () => 'tags-' + sourceFileName() + '.csv', type: 'text/csv;charset=utf-8', body: csvOf(false) },
  { label: 'CSV for spreadsheets', name: () => 'tags-' + sourceFileName() + '-spreadsheet.csv', type: 'text/csv;charset=utf-8', body: csvOf(true) },
  { label: 'Project', name: () => 'project-' + sourceFileName() + '.json', type: 'application/json', body: () => JSON.stringify(workProject(), null, 2) + '\n' },
  // A list never imported starts when it is made.
  { label: 'XML', name: () => 'tags-' + sourceFileName() + '.xml', type: 'application/xml',
    body: () => eventsXml(events, codes, session?.startTime ?? new Date().toISOString()) }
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

// The label groups here with those a file's events use brought in, so that
// its labels can be given by key and button too; order: the file's groups' order, where it has one.
function groupsWith(list, order = []) {
  const found = new Map(order.map((name) => [name, []]));
  for (const { group, text } of list.flatMap((event) => event.labels ?? [])) {
    found.set(group, [...(found.get(group) ?? []), { text }]);
  }
  return mergeLabelGroups(labelGroups(), [...found].filter(([, labels]) => labels.length).map(([name, labels]) => ({ name, labels })));
}

// Each import reads its file into the part values it would load, with what
// the note should say of the codes, or throws. A CSV's codes are those its
// events name; a replace takes the file's codes alone.
function csvWork(text, mode) {
  const { groups, events: incoming } = csvTable(text);
  const replacing = mode === 'replace';
  const values = { events: replacing ? copyEvents(incoming) : mergeEvents(events, incoming), labelGroups: groupsWith(incoming, groups) };
  return withCodes(values, replacing ? [] : codes, namedCodes(incoming, codes));
}

// The file's elements, as plain values; throws with the parser's words where it is not XML.
function xmlElements(bytes) {
  const parsed = new DOMParser().parseFromString(withoutDeclaration(xmlFileText(bytes)), 'application/xml');
  const error = parsed.getElementsByTagName('parsererror')[0];
  if (error) {
    // Chromium says "error on line N at column M: ..." in a div of its own; Firefox
    // "XML Parsing Error: ...", the address and "Line Number N, Column M" before the source line.
    const told = (error.querySelector('div') ?? error.firstChild ?? error).textContent.split('\n').map((line) => line.trim())
      .filter((line) => line && !line.startsWith('Location:')).join(' ');
    throw new Error('the file is not well-formed XML (' + told.replace(/[.:]$/, '') + ')');
  }
  const tree = (element) => ({
    name: element.localName,
    text: element.children.length ? '' : element.textContent,
    children: [...element.children].map(tree)
  });
  return tree(parsed.documentElement);
}

// An edit list's codes: those it names, in its order, the file's colours on
// those of a row; the codes here of the same names keep their keys, leads and lags.
function editListCodes(list, known) {
  const named = [...list.rows.map((row) => ({ code: row.name })), ...list.events];
  const order = [...new Set(named.map(({ code }) => code))];
  const colours = new Map(list.rows.map((row) => [row.name, row.colour]));
  return namedCodes(named, known).map((code) => ({ ...code, colour: colours.get(code.name) ?? code.colour }))
    .sort((a, b) => order.indexOf(a.name) - order.indexOf(b.name));
}

function xmlWork(bytes, mode) {
  const list = editList(xmlElements(bytes));
  const replacing = mode === 'replace';
  const values = {
    events: replacing ? copyEvents(list.events) : mergeEvents(events, list.events),
    labelGroups: groupsWith(list.events),
    ...(replacing || !session ? { session: list.startTime ? { startTime: list.startTime } : null } : {})
  };
  return withCodes(values, replacing ? [] : codes, editListCodes(list, codes));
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
  { extension: '.json', read: async (file, mode) => jsonWork(await file.text(), mode) },
  // The byte-order mark is kept, as it tells a spreadsheet's CSV.
  { extension: '.csv', read: async (file, mode) => csvWork(new TextDecoder('utf-8', { ignoreBOM: true }).decode(await file.arrayBuffer()), mode) },
  { extension: '.xml', read: async (file, mode) => xmlWork(new Uint8Array(await file.arrayBuffer()), mode) }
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
      throw new Error('only ' + nameList(IMPORTS.map(({ extension }) => extension)) + ' files can be imported');
    }
    read = await format.read(file, mode);
  } catch (error) {
    note('Nothing imported from ' + file.name + ': ' + error.message.replace(/\.$/, '') + '.');
    return;
  }
  if (mode === 'replace' && !confirm(IMPORT_QUESTION)) {
    note('Nothing imported.');
    return;
  }
  const before = events.length;
  const changedHere = new Map(events.map((event) => [event.id, event.changed]));
  replaceWork(read.values);
  const count = (n) => n + (n === 1 ? ' event' : ' events');
  // A merge takes in the events that were changed later in the file than here.
  const updated = events.filter((event) => changedHere.has(event.id) && changedHere.get(event.id) !== event.changed).length;
  noteChange('Imported ' + file.name + ': ' + (mode === 'replace' ? count(events.length) + '.'
    : count(events.length - before) + ' added' + (updated ? ', ' + updated + ' updated' : '') + '.') + read.told);
}

const drawerSide = document.getElementById('drawer-side');
drawerSide.innerHTML = '<div class="files">Save <span id="exports"></span></div>'
  + '<div class="files"><label>Import <select id="import-mode"><option value="merge">merge</option>'
  + '<option value="replace">replace</option></select></label> <button type="button" id="import-pick">Choose file…</button>'
  + '<input type="file" id="import-file" accept=".json,.csv,.xml" hidden></div>';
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
