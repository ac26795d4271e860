// The XML edit list video-analysis tools import: an <instance> for each event
// and a <ROWS> block giving every code in force or used by an event its colour.
import { UNCODED_COLOUR } from './code-model.js';
import { seconds3 } from './csv.js';

/** @typedef {import('./code-model.js').Code} Code */
/** @typedef {import('./event-model.js').TaggedEvent} TaggedEvent */

const XML_FORBIDDEN = /[^\t\n\r\u0020-\uD7FF\uE000-\uFFFD\u{10000}-\u{10FFFF}]/gu;

function xmlText(text) {
  return text.replace(XML_FORBIDDEN, '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;').replace(/'/g, '&apos;');
}

// Colour channels as the edit-list tools count them, 0 to 65535.
function xmlChannels(colour) {
  return [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16) * 257);
}

function instanceXml(event, i) {
  const note = xmlText(event.note);
  return '    <instance>\n'
    + '      <ID>' + (i + 1) + '</ID>\n'
    + '      <start>' + seconds3(event.start) + '</start>\n'
    + '      <end>' + seconds3(event.end) + '</end>\n'
    + '      <code>' + xmlText(event.code) + '</code>\n'
    // An empty label would read as a label given, of no text.
    + (note ? '      <label>\n        <text>' + note + '</text>\n      </label>\n' : '')
    + '    </instance>\n';
}

function rowXml({ name, colour }) {
  const [r, g, b] = xmlChannels(colour);
  return '    <row>\n      <code>' + xmlText(name) + '</code>\n'
    + '      <R>' + r + '</R>\n      <G>' + g + '</G>\n      <B>' + b + '</B>\n    </row>\n';
}

/**
 * The edit list of the events. An event whose code was removed from the
 * codes keeps a row for its code, in the colour the page shows it in.
 * @param {readonly TaggedEvent[]} events
 * @param {readonly Code[]} codes
 */
export function eventsXml(events, codes) {
  const rows = codes.map(({ name, colour }) => ({ name, colour }));
  for (const { code } of events) {
    if (!rows.some((row) => row.name === code)) {
      rows.push({ name: code, colour: UNCODED_COLOUR });
    }
  }
  return '<?xml version="1.0" encoding="UTF-8"?>\n<file>\n  <ALL_INSTANCES>\n' + events.map(instanceXml).join('')
    + '  </ALL_INSTANCES>\n  <ROWS>\n' + rows.map(rowXml).join('') + '  </ROWS>\n</file>\n';
}
