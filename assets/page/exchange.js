// Taking the work to other tools and back: tag lists as CSV, the whole
// project as JSON, an XML edit list; imports merge or replace, all or nothing.
const CSV_HEADER = ['start', 'end', 'code', 'note'];
const XML_FORBIDDEN = /[^\t\n\r\u0020-\uD7FF\uE000-\uFFFD\u{10000}-\u{10FFFF}]/gu;

// The clip's or file's base name without its extension, safe in a file name.
function sourceFileName() {
  const source = playingSource();
  const base = source.kind === 'demo' ? addressName(DEMO_CLIP) : source.kind === 'address' ? addressName(source.address ?? source.name) : source.name;
  const safe = base.replace(/\.[^.]*$/, '').replace(/[^\p{L}\p{N}_-]+/gu, '-').replace(/^-+|-+$/g, '').slice(0, 80);
  return safe || 'clip';
}

function seconds3(time) {
  return time.toFixed(3);
}

// Quoted where RFC 4180 asks: a comma, a double quote or a line break inside.
function csvField(text) {
  return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

function eventsCsv() {
  const rows = [CSV_HEADER, ...events.map((e) => [seconds3(e.start), seconds3(e.end), e.code, e.note])];
  return rows.map((row) => row.map(csvField).join(',')).join('\r\n') + '\r\n';
}

function xmlText(text) {
  return text.replace(XML_FORBIDDEN, '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;').replace(/'/g, '&apos;');
}

// Colour channels as the edit-list tools count them, 0 to 65535.
function xmlChannels(colour) {
  return [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16) * 257);
}

function eventsXml() {
  const instances = events.map((e, i) => '    <instance>\n'
    + '      <ID>' + (i + 1) + '</ID>\n'
    + '      <start>' + seconds3(e.start) + '</start>\n'
    + '      <end>' + seconds3(e.end) + '</end>\n'
    + '      <code>' + xmlText(e.code) + '</code>\n'
    + '      <label>\n        <text>' + xmlText(e.note) + '</text>\n      </label>\n'
    + '    </instance>\n').join('');
  const rows = codes.map((code) => {
    const [r, g, b] = xmlChannels(code.colour);
    return '    <row>\n      <code>' + xmlText(code.name) + '</code>\n'
      + '      <R>' + r + '</R>\n      <G>' + g + '</G>\n      <B>' + b + '</B>\n    </row>\n';
  }).join('');
  return '<?xml version="1.0" encoding="UTF-8"?>\n<file>\n  <ALL_INSTANCES>\n' + instances
    + '  </ALL_INSTANCES>\n  <ROWS>\n' + rows + '  </ROWS>\n</file>\n';
}

const EXPORTS = [
  { label: 'CSV', name: () => 'tags-' + sourceFileName() + '.csv', type: 'text/csv;charset=utf-8', body: eventsCsv },
  { label: 'Project', name: () => 'project-' + sourceFileName() + '.json', type: 'application/json', body: () => JSON.stringify(workProject(), null, 2) + '\n' },
  { label: 'XML', name: () => 'tags-' + sourceFileName() + '.xml', type: 'application/xml', body: eventsXml }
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

// RFC 4180 records, each with the line it begins on; a fault as "line N: ...".
function csvRecords(text) {
  const records = [];
  let fields = [];
  let field = '';
  let line = 1;
  let recordLine = 1;
  let quoted = false;
  let i = 0;
  const endField = () => {
    fields.push(field);
    field = '';
  };
  while (i < text.length) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        i += 2;
        continue;
      }
      if (c === '"') {
        quoted = false;
      } else {
        if (c === '\n') {
          line += 1;
        }
        field += c;
      }
      i += 1;
      continue;
    }
    if (c === '"' && field === '') {
      quoted = true;
    } else if (c === '"') {
      throw new Error('line ' + line + ': a quote inside an unquoted field');
    } else if (c === ',') {
      endField();
    } else if (c === '\n' || c === '\r') {
      endField();
      records.push({ line: recordLine, fields });
      fields = [];
      i += c === '\r' && text[i + 1] === '\n' ? 2 : 1;
      line += 1;
      recordLine = line;
      continue;
    } else {
      field += c;
    }
    i += 1;
  }
  if (quoted) {
    throw new Error('line ' + recordLine + ': a quoted field is not closed');
  }
  if (field !== '' || fields.length) {
    endField();
    records.push({ line: recordLine, fields });
  }
  return records;
}

const CSV_NUMBER = /^\d+(\.\d+)?$/;

// The events of a CSV tag list; throws with the first fault.
function csvEvents(text) {
  const records = csvRecords(text.replace(/^\uFEFF/, '')).filter(({ fields }) => fields.length > 1 || fields[0] !== '');
  const header = records.shift();
  if (!header || header.fields.map((f) => f.trim().toLowerCase()).join(',') !== CSV_HEADER.join(',')) {
    throw new Error('line 1: the columns must be ' + CSV_HEADER.join(','));
  }
  return records.map(({ line, fields }) => {
    const at = 'line ' + line + ': ';
    if (fields.length !== CSV_HEADER.length) {
      throw new Error(at + CSV_HEADER.length + ' columns expected, found ' + fields.length);
    }
    const [start, end, code, text] = fields;
    for (const [name, value] of [['start', start], ['end', end]]) {
      if (!CSV_NUMBER.test(value.trim())) {
        throw new Error(at + name + ' is not a number: ' + JSON.stringify(value));
      }
    }
    const event = { start: toMillis(Number(start)), end: toMillis(Number(end)), code: code.trim(), note: text };
    const fault = eventFault(event, at);
    if (fault) {
      throw new Error(fault);
    }
    return event;
  });
}

// Codes for event codes not known yet, so that every imported event has its code.
function codesFor(list, known) {
  const names = new Set(known.map((code) => code.name));
  const added = [];
  for (const { code } of list) {
    if (!names.has(code)) {
      names.add(code);
      const colour = DEFAULT_CODES[(known.length + added.length) % DEFAULT_CODES.length].colour;
      added.push({ name: code, colour, lead: CODE_LEAD, lag: CODE_LAG });
    }
  }
  return [...copyCodes(known), ...added];
}

// Each import reads its file into the part values it would load, or throws.
function csvWork(text, mode) {
  const incoming = csvEvents(text);
  const next = { events: mode === 'replace' ? copyEvents(incoming) : mergeEvents(events, incoming) };
  next.codes = codesFor(next.events, codes);
  const fault = checkWork(next);
  if (fault) {
    throw new Error(fault);
  }
  return next;
}

function jsonWork(text, mode) {
  let project;
  try {
    project = JSON.parse(text);
  } catch (error) {
    throw new Error('the file is not complete JSON (' + error.message + ')');
  }
  return projectWork(project, mode);
}

const IMPORTS = [
  { extension: '.json', read: jsonWork },
  { extension: '.csv', read: csvWork }
];
const IMPORT_QUESTION = 'Replace all the work on this clip with the file\'s? Undo takes it back.';

// The file is read and checked whole before anything is asked or touched.
async function importWork(file, mode) {
  const format = IMPORTS.find(({ extension }) => file.name.toLowerCase().endsWith(extension));
  let values;
  try {
    if (!workSource) {
      throw new Error(noWorkReason());
    }
    if (!format) {
      throw new Error('only ' + IMPORTS.map(({ extension }) => extension).join(' and ') + ' files can be imported');
    }
    values = format.read(await file.text(), mode);
  } catch (error) {
    note('Nothing imported from ' + file.name + ': ' + error.message.replace(/\.$/, '') + '.');
    return;
  }
  if (mode === 'replace' && !confirm(IMPORT_QUESTION)) {
    note('Nothing imported.');
    return;
  }
  const before = events.length;
  replaceWork(values);
  const count = (n) => n + (n === 1 ? ' event' : ' events');
  note('Imported ' + file.name + ': ' + (mode === 'replace' ? count(events.length) + '.' : count(events.length - before) + ' added.'));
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
const importFile = document.getElementById('import-file');
document.getElementById('import-pick').addEventListener('click', () => importFile.click());
importFile.addEventListener('change', () => {
  const file = importFile.files[0];
  importFile.value = '';
  if (file) {
    importWork(file, document.getElementById('import-mode').value);
  }
});
