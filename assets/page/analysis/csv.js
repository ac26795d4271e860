// Tag lists as CSV (RFC 4180): written with the header start,end,code,note and
// a column per label group, and read back line by line, the first fault named with its line.
import { eventFault, toMillis } from './event-model.js';

/** @typedef {import('./event-model.js').EventIn} EventIn */
/** @typedef {import('./label-model.js').EventLabel} EventLabel */

const CSV_HEADER = ['start', 'end', 'code', 'note'];

/** @param {number} time */
export function seconds3(time) {
  return time.toFixed(3);
}

// Quoted where RFC 4180 asks: a comma, a double quote or a line break inside.
function csvField(text) {
  return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

// The column of the labels without a group.
const UNGROUPED_COLUMN = 'label';
// A cell a spreadsheet would take for a formula, and one that would read back as such.
const FORMULA_START = /^'*[=+\-@\t\r]/;
const NEUTRALISED = /^'+[=+\-@\t\r]/;
const LABEL_SEPARATOR = ';';

/**
 * The label groups a list's events use, as columns: in the order given
 * (the groups in force), then in the order they first come.
 * @param {readonly EventIn[]} events
 * @param {readonly string[]} [known]
 * @returns {string[]}
 */
export function labelColumns(events, known = []) {
  const used = new Set(events.flatMap((event) => (event.labels ?? []).map((label) => label.group)));
  return [...new Set([...known.filter((name) => used.has(name)), ...used])];
}

// A group's labels in one cell, each text with its separator and backslashes escaped.
function labelCell(labels, group) {
  return labels.filter((label) => label.group === group).map(({ text }) => text.replace(/[\\;]/g, '\\$&')).join(LABEL_SEPARATOR + ' ');
}

/**
 * The tag list of the given events, in their order, lines ended by CRLF:
 * a column for each label group the events use, after the four of every
 * list. For spreadsheets, a byte-order mark first (so that they read UTF-8)
 * and a quote before every cell they would take for a formula.
 * @param {readonly EventIn[]} events
 * @param {{ groups?: readonly string[], spreadsheet?: boolean }} [options] groups: the groups in force, in order
 */
export function eventsCsv(events, { groups = [], spreadsheet = false } = {}) {
  const columns = labelColumns(events, groups);
  const rows = [[...CSV_HEADER, ...columns.map((group) => group || UNGROUPED_COLUMN)], ...events.map((e) => [
    seconds3(e.start), seconds3(e.end), e.code, e.note, ...columns.map((group) => labelCell(e.labels ?? [], group))
  ])];
  const cell = spreadsheet ? (text) => csvField(FORMULA_START.test(text) ? '\'' + text : text) : csvField;
  return (spreadsheet ? '\uFEFF' : '') + rows.map((row) => row.map(cell).join(',')).join('\r\n') + '\r\n';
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

// Seconds, or MM:SS.mmm, or HH:MM:SS.mmm.
const CSV_SECONDS = /^\d+(\.\d+)?$/;
const CSV_CLOCK = /^(?:(\d+):([0-5]?\d)|(\d+)):([0-5]?\d(?:\.\d+)?)$/;

/**
 * A time as a CSV may give it, in seconds, or null where it is none.
 * @param {string} text
 */
export function csvTime(text) {
  if (CSV_SECONDS.test(text)) {
    return Number(text);
  }
  const clock = CSV_CLOCK.exec(text);
  if (!clock) {
    return null;
  }
  const [, hours, minutesAfterHours, minutes, secs] = clock;
  return hours === undefined ? Number(minutes) * 60 + Number(secs) : Number(hours) * 3600 + Number(minutesAfterHours) * 60 + Number(secs);
}

// A cell's labels: split at each separator not escaped, each text trimmed.
function cellLabels(cell, group) {
  const texts = [];
  let text = '';
  for (let i = 0; i < cell.length; i += 1) {
    if (cell[i] === '\\' && i + 1 < cell.length) {
      i += 1;
      text += cell[i];
    } else if (cell[i] === LABEL_SEPARATOR) {
      texts.push(text);
      text = '';
    } else {
      text += cell[i];
    }
  }
  texts.push(text);
  return texts.map((one) => one.trim()).filter(Boolean).map((one) => ({ group, text: one }));
}

/**
 * The events of a CSV tag list; throws with the first fault.
 * @param {string} text
 */
export function csvEvents(text) {
  return csvTable(text).events;
}

/**
 * A CSV tag list, plain or for spreadsheets (which a byte-order mark tells:
 * their quotes before formulas are taken off): its label groups in the
 * order of their columns ('' for the labels without one) and its events;
 * throws with the first fault.
 * @param {string} text
 * @returns {{ groups: string[], events: EventIn[] }}
 */
export function csvTable(text) {
  const spreadsheet = text.startsWith('\uFEFF');
  const cell = spreadsheet ? (field) => (NEUTRALISED.test(field) ? field.slice(1) : field) : (field) => field;
  const records = csvRecords(text.replace(/^\uFEFF/, '')).filter(({ fields }) => fields.length > 1 || fields[0] !== '');
  const header = records.shift();
  if (!header || header.fields.slice(0, CSV_HEADER.length).map((f) => f.trim().toLowerCase()).join(',') !== CSV_HEADER.join(',')) {
    throw new Error('line 1: the columns must be ' + CSV_HEADER.join(',') + ', then label groups');
  }
  const groups = header.fields.slice(CSV_HEADER.length).map((field) => cell(field).trim());
  const groupOf = (column) => (column === UNGROUPED_COLUMN ? '' : column);
  for (const [i, group] of groups.entries()) {
    if (!group) {
      throw new Error('line 1: column ' + (CSV_HEADER.length + i + 1) + ' names no label group');
    }
    if (groups.indexOf(group) < i) {
      throw new Error('line 1: the column ' + group + ' is there twice');
    }
  }
  const columns = header.fields.length;
  const events = records.map(({ line, fields }) => {
    const at = 'line ' + line + ': ';
    if (fields.length !== columns) {
      throw new Error(at + columns + ' columns expected, found ' + fields.length);
    }
    const [start, end, code, note] = fields;
    const times = [['start', start], ['end', end]].map(([name, value]) => {
      const time = csvTime(value.trim());
      if (time === null) {
        throw new Error(at + name + ' is not a time in seconds or MM:SS.mmm: ' + JSON.stringify(value));
      }
      return toMillis(time);
    });
    const labels = groups.flatMap((group, i) => cellLabels(cell(fields[CSV_HEADER.length + i]), groupOf(group)));
    /** @type {EventIn} */
    const event = { start: times[0], end: times[1], code: cell(code).trim(), note: cell(note), ...(labels.length ? { labels } : {}) };
    const fault = eventFault(event, at);
    if (fault) {
      throw new Error(fault);
    }
    return event;
  });
  return { groups: groups.map(groupOf), events };
}
