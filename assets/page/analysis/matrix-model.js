// The code matrix without the page: the events of each code (rows) with each
// label (columns), the totals of both, and the table as CSV.
import { labelKey, labelName } from './label-model.js';

/**
 * cells[i][j]: the events of row i's code with column j's label, by time;
 * events: a row's or column's every event (its total).
 * @template E
 * @typedef {{ columns: { group: string, text: string, events: E[] }[],
 *   rows: { code: string, cells: E[][], events: E[] }[], events: readonly E[] }} CodeMatrix
 */

/**
 * Rows: the codes in force, in order, then those only events have; columns:
 * the labels of the groups, in order, then those only events have.
 * @template {import('./event-model.js').EventIn} E
 * @param {readonly E[]} events by time
 * @param {readonly { name: string }[]} codes
 * @param {readonly import('./label-model.js').LabelGroup[]} groups
 * @returns {CodeMatrix<E>}
 */
export function codeMatrix(events, codes, groups) {
  const columns = [];
  const columnAt = new Map();
  const addColumn = ({ group, text }) => {
    const key = labelKey({ group, text });
    if (!columnAt.has(key)) {
      columnAt.set(key, columns.length);
      columns.push({ group, text, events: [] });
    }
  };
  groups.forEach((group) => group.labels.forEach(({ text }) => addColumn({ group: group.name, text })));
  events.forEach((event) => (event.labels ?? []).forEach(addColumn));
  const rows = [];
  const rowAt = new Map();
  const addRow = (code) => {
    if (!rowAt.has(code)) {
      rowAt.set(code, rows.length);
      rows.push({ code, cells: columns.map(() => []), events: [] });
    }
    return rows[rowAt.get(code)];
  };
  codes.forEach(({ name }) => addRow(name));
  for (const event of events) {
    const row = addRow(event.code);
    row.events.push(event);
    for (const label of event.labels ?? []) {
      const j = columnAt.get(labelKey(label));
      row.cells[j].push(event);
      columns[j].events.push(event);
    }
  }
  return { columns, rows, events };
}

// A text a spreadsheet would run as a formula is kept as text; RFC 4180
// quotes where a comma, a quote or a line break is inside.
function csvText(text) {
  const safe = /^[=+\-@\t\r]/.test(text) ? '\'' + text : text;
  return /[",\r\n]/.test(safe) ? '"' + safe.replace(/"/g, '""') + '"' : safe;
}

/**
 * The table as CSV: a header of "code", the labels and "total", a row of
 * counts per code, and the totals last; lines ended by CRLF.
 * @param {CodeMatrix<unknown>} matrix
 */
export function matrixCsv({ columns, rows, events }) {
  const lines = [
    ['code', ...columns.map(labelName), 'total'].map(csvText),
    ...rows.map((row) => [csvText(row.code), ...row.cells.map((cell) => String(cell.length)), String(row.events.length)]),
    ['total', ...columns.map((column) => String(column.events.length)), String(events.length)]
  ];
  return lines.map((line) => line.join(',')).join('\r\n') + '\r\n';
}
