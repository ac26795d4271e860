// The XML edit list video-analysis tools write and read: the session's start,
// an <instance> for each event with its labels, and a <ROWS> colour for each code.
import { UNCODED_COLOUR } from './code-model.js';
import { seconds3 } from './csv.js';
import { eventFault, toMillis } from './event-model.js';

/** @typedef {import('./code-model.js').Code} Code */
/** @typedef {import('./event-model.js').EventIn} EventIn */
/** @typedef {import('./event-model.js').TaggedEvent} TaggedEvent */
/**
 * An element as read from a file: its name, its text and the elements in it.
 * @typedef {{ name: string, text: string, children: XmlElement[] }} XmlElement
 */
/**
 * What an edit list holds: its events, each code's colour in the file's
 * order, and the session's start as written, or null.
 * @typedef {{ events: EventIn[], rows: { name: string, colour: string }[], startTime: string | null }} EditList
 */

const XML_FORBIDDEN = /[^\t\n\r\u0020-\uD7FF\uE000-\uFFFD\u{10000}-\u{10FFFF}]/gu;

function xmlText(text) {
  return text.replace(XML_FORBIDDEN, '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;').replace(/'/g, '&apos;');
}

// Colour channels as the edit-list tools count them, 0 to 65535.
function xmlChannels(colour) {
  return [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16) * 257);
}

// A label of no group keeps an empty <group>, as a label without one is the note.
function labelXml(group, text) {
  return '      <label>\n' + (group === null ? '' : '        <group>' + xmlText(group) + '</group>\n')
    + '        <text>' + text + '</text>\n      </label>\n';
}

function instanceXml(event, i) {
  const note = xmlText(event.note);
  return '    <instance>\n'
    + '      <ID>' + (i + 1) + '</ID>\n'
    + '      <start>' + seconds3(event.start) + '</start>\n'
    + '      <end>' + seconds3(event.end) + '</end>\n'
    + '      <code>' + xmlText(event.code) + '</code>\n'
    + (event.labels ?? []).map(({ group, text }) => labelXml(group, xmlText(text))).join('')
    // An empty label would read as a label given, of no text.
    + (note ? labelXml(null, note) : '')
    + '    </instance>\n';
}

function rowXml({ name, colour }) {
  const [r, g, b] = xmlChannels(colour);
  return '    <row>\n      <code>' + xmlText(name) + '</code>\n'
    + '      <R>' + r + '</R>\n      <G>' + g + '</G>\n      <B>' + b + '</B>\n    </row>\n';
}

/**
 * The edit list of the events, numbered from 1 in their order. An event
 * whose code was removed from the codes keeps a row for its code, in the
 * colour the page shows it in.
 * @param {readonly EventIn[]} events
 * @param {readonly Code[]} codes
 * @param {string} startTime the session's start
 */
export function eventsXml(events, codes, startTime) {
  const rows = codes.map(({ name, colour }) => ({ name, colour }));
  const named = new Set(rows.map((row) => row.name));
  for (const { code } of events) {
    if (!named.has(code)) {
      named.add(code);
      rows.push({ name: code, colour: UNCODED_COLOUR });
    }
  }
  return '<?xml version="1.0" encoding="UTF-8"?>\n<file>\n'
    + '  <SESSION_INFO>\n    <start_time>' + xmlText(startTime) + '</start_time>\n  </SESSION_INFO>\n'
    + '  <ALL_INSTANCES>\n' + events.map(instanceXml).join('')
    + '  </ALL_INSTANCES>\n  <ROWS>\n' + rows.map(rowXml).join('') + '  </ROWS>\n</file>\n';
}

function decodeAs(label, bytes) {
  try {
    return new TextDecoder(label, { fatal: true }).decode(bytes);
  } catch (error) {
    throw new Error(error instanceof RangeError ? 'the encoding ' + label + ' is not one this page reads'
      : 'the file is not ' + label.toUpperCase() + ' text');
  }
}

/**
 * The text of an XML file's bytes: UTF-8, or UTF-16 of either byte order
 * told by its byte-order mark (or by its first character, "<"), or the
 * encoding its declaration names; line ends made LF, as XML reads them.
 * @param {Uint8Array} bytes
 */
export function xmlFileText(bytes) {
  let text;
  if (bytes[0] === 0xff && bytes[1] === 0xfe) {
    text = decodeAs('utf-16le', bytes.subarray(2));
  } else if (bytes[0] === 0xfe && bytes[1] === 0xff) {
    text = decodeAs('utf-16be', bytes.subarray(2));
  } else if (bytes[0] === 0x3c && bytes[1] === 0) {
    text = decodeAs('utf-16le', bytes);
  } else if (bytes[0] === 0 && bytes[1] === 0x3c) {
    text = decodeAs('utf-16be', bytes);
  } else if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) {
    text = decodeAs('utf-8', bytes.subarray(3));
  } else {
    const head = new TextDecoder('latin1').decode(bytes.subarray(0, 200));
    const declared = /^\s*<\?xml[^>]*?encoding\s*=\s*["']([A-Za-z0-9._:-]+)["']/.exec(head)?.[1].toLowerCase() ?? 'utf-8';
    text = decodeAs(/^utf-?16/.test(declared) ? 'utf-8' : declared, bytes);
  }
  return text.replace(/\r\n?/g, '\n');
}

/**
 * The text a DOM parser is given: the declaration is left out, as the text
 * is decoded already and its encoding would mislead, the lines kept as they were.
 * @param {string} text
 */
export function withoutDeclaration(text) {
  return text.replace(/^\uFEFF?(\s*)<\?xml[^]*?\?>/, '$1');
}

// Number of seconds as edit lists write them.
const XML_NUMBER = /^\d+(\.\d+)?([eE][+-]?\d+)?$/;
const WHOLE = /^\d+$/;
const MAX_CHANNEL = 65535;

/**
 * @param {XmlElement} element
 * @param {string} name
 */
function childrenNamed(element, name) {
  return element.children.filter((child) => child.name === name);
}

// The one child of that name, or null where optional; throws where there are two.
function onlyChild(element, name, at, optional = false) {
  const found = childrenNamed(element, name);
  if (found.length > 1 || (!found.length && !optional)) {
    throw new Error(at + (found.length ? 'more than one <' + name + '>' : 'no <' + name + '>'));
  }
  return found[0] ?? null;
}

function seconds(element, name, at) {
  const text = onlyChild(element, name, at).text.trim();
  if (!XML_NUMBER.test(text)) {
    throw new Error(at + '<' + name + '> is not a number of seconds: ' + JSON.stringify(text.slice(0, 40)));
  }
  return toMillis(Number(text));
}

function instanceEvent(instance, i) {
  let at = 'instance ' + (i + 1) + ': ';
  const id = onlyChild(instance, 'ID', at, true);
  if (id) {
    if (!WHOLE.test(id.text.trim())) {
      throw new Error(at + '<ID> is not a whole number: ' + JSON.stringify(id.text.trim().slice(0, 40)));
    }
    at = 'instance ' + (i + 1) + ' (ID ' + id.text.trim() + '): ';
  }
  const start = seconds(instance, 'start', at);
  const end = seconds(instance, 'end', at);
  const code = onlyChild(instance, 'code', at).text.trim();
  const labels = [];
  const notes = [];
  for (const label of childrenNamed(instance, 'label')) {
    // Texts are taken as written, as the page writes them.
    const group = onlyChild(label, 'group', at + '<label>: ', true);
    const text = onlyChild(label, 'text', at + '<label>: ').text;
    if (group) {
      labels.push({ group: group.text, text });
    } else if (text) {
      notes.push(text);
    }
  }
  // Some tools keep free text in an element of its own.
  for (const free of childrenNamed(instance, 'free_text')) {
    if (free.text) {
      notes.push(free.text);
    }
  }
  /** @type {EventIn} */
  const event = { start, end, code, note: notes.join('\n'), ...(labels.length ? { labels } : {}) };
  const fault = eventFault(event, at);
  if (fault) {
    throw new Error(fault);
  }
  return event;
}

function rowColour(row, i) {
  const at = 'row ' + (i + 1) + ': ';
  const name = onlyChild(row, 'code', at).text.trim();
  if (!name) {
    throw new Error(at + '<code> is empty');
  }
  const where = 'row ' + (i + 1) + ' (' + name + '): ';
  const hex = ['R', 'G', 'B'].map((channel) => {
    const text = onlyChild(row, channel, where).text.trim();
    if (!WHOLE.test(text) || Number(text) > MAX_CHANNEL) {
      throw new Error(where + '<' + channel + '> is not a whole number from 0 to ' + MAX_CHANNEL + ': ' + JSON.stringify(text.slice(0, 40)));
    }
    // The page's colours have eight bits a channel.
    return Math.round(Number(text) / 257).toString(16).padStart(2, '0');
  });
  return { name, colour: '#' + hex.join('') };
}

/**
 * The edit list a file's elements hold; throws naming the element at fault.
 * @param {XmlElement} root
 * @returns {EditList}
 */
export function editList(root) {
  if (root.name !== 'file') {
    throw new Error('the outermost element must be <file>, not <' + root.name + '>');
  }
  const session = onlyChild(root, 'SESSION_INFO', '<file>: ', true);
  const startTime = session ? onlyChild(session, 'start_time', '<SESSION_INFO>: ', true)?.text.trim() || null : null;
  const instances = onlyChild(root, 'ALL_INSTANCES', '<file>: ');
  const events = childrenNamed(instances, 'instance').map(instanceEvent);
  const rowsElement = onlyChild(root, 'ROWS', '<file>: ', true);
  const rows = rowsElement ? childrenNamed(rowsElement, 'row').map(rowColour) : [];
  const seen = new Set();
  for (const [i, row] of rows.entries()) {
    if (seen.has(row.name)) {
      throw new Error('row ' + (i + 1) + ': the code ' + row.name + ' has a row already');
    }
    seen.add(row.name);
  }
  return { events, rows, startTime };
}
