// Tag lists as CSV (RFC 4180): written with the header start,end,code,note
// and read back line by line, the first fault named with its line.
import { eventFault, toMillis } from './event-model.js';

/** @typedef {import('./event-model.js').TaggedEvent} TaggedEvent */

const CSV_HEADER = ['start', 'end', 'code', 'note'];

/** @param {number} time */
export function seconds3(time) {
  return time.toFixed(3);
}

// Quoted where RFC 4180 asks: a comma, a double quote or a line break inside.
function csvField(text) {
  return /[",\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text;
}

/**
 * The tag list of the given events, in their order, lines ended by CRLF.
 * @param {readonly TaggedEvent[]} events
 */
export function eventsCsv(events) {
  const rows = [CSV_HEADER, ...events.map((e) => [seconds3(e.start), seconds3(e.end), e.code, e.note])];
  return rows.map((row) => row.map(csvField).join(',')).join('\r\n') + '\r\n';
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

/**
 * The events of a CSV tag list; throws with the first fault.
 * @param {string} text
 * @returns {import('./event-model.js').EventIn[]}
 */
export function csvEvents(text) {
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

