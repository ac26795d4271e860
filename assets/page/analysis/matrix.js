// The code matrix: a table of the codes against the labels with counts and
// totals; a count plays the events it counts one after another, its ▤ (shown
// on hover or focus) makes a playlist of them, and the table saves as CSV.
import { note, sourceFileName } from '../core/stage.js';
import { download } from '../core/download.js';
import { codes } from './codes.js';
import { events } from './events.js';
import { labelGroups } from './labels.js';
import { labelName } from './label-model.js';
import { codeMatrix, matrixCsv } from './matrix-model.js';
import { playAll } from './playlist.js';

const toggle = document.createElement('button');
toggle.type = 'button';
toggle.id = 'matrix-toggle';
toggle.setAttribute('aria-expanded', 'false');
toggle.setAttribute('aria-controls', 'matrix-box');
toggle.textContent = '▦ Matrix';
toggle.title = 'The codes against the labels: a count plays its events';
document.querySelector('#events .events-head').appendChild(toggle);

const box = document.createElement('div');
box.id = 'matrix-box';
box.hidden = true;
box.innerHTML = '<div class="matrix-head">Codes by label <button type="button" id="matrix-csv">Save CSV</button></div>'
  + '<div class="matrix-scroll"><table id="matrix" aria-label="Code matrix"></table></div>';
document.getElementById('drawer-body').insertBefore(box, document.getElementById('drawer-main'));
const table = /** @type {HTMLTableElement} */ (document.getElementById('matrix'));

function currentMatrix() {
  return codeMatrix(events, codes, labelGroups());
}

// A count that plays the events it counts; none plays nothing.
function countCell(list, what, row, total = false) {
  const cell = document.createElement('td');
  if (total) {
    cell.className = 'total';
  }
  if (list.length) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = String(list.length);
    button.setAttribute('aria-label', 'Play the ' + list.length + ' event' + (list.length === 1 ? '' : 's') + ' of ' + what);
    button.addEventListener('click', () => {
      note('Playing ' + list.length + (list.length === 1 ? ' event' : ' events') + ' of ' + what + '.');
      playAll(list.slice());
    });
    // Over the cell's corner while the cell is pointed at or focused, so the table keeps its size.
    const listButton = document.createElement('button');
    listButton.type = 'button';
    listButton.className = 'matrix-playlist';
    // Its mark comes from the style sheet, so the cell's text stays its count.
    listButton.title = 'Make a playlist of these events';
    listButton.setAttribute('aria-label', 'Make a playlist of the ' + list.length + ' event' + (list.length === 1 ? '' : 's') + ' of ' + what);
    // The playlists' module makes it; it loads after the matrix, which must not wait for it.
    listButton.addEventListener('click', () => {
      document.dispatchEvent(new CustomEvent('playlistwanted', { detail: { name: what, events: list.slice() } }));
    });
    cell.append(button, listButton);
  }
  row.appendChild(cell);
}

function headCell(row, text, extra = {}) {
  const cell = document.createElement('th');
  cell.textContent = text;
  Object.assign(cell, extra);
  row.appendChild(cell);
  return cell;
}

function render() {
  if (box.hidden) {
    return;
  }
  const matrix = currentMatrix();
  const head = document.createElement('thead');
  const groupsRow = head.insertRow();
  const labelsRow = head.insertRow();
  headCell(groupsRow, 'Code', { rowSpan: 2, scope: 'col' });
  // A group's name spans its labels' columns.
  for (let j = 0; j < matrix.columns.length;) {
    const group = matrix.columns[j].group;
    let span = 0;
    while (j + span < matrix.columns.length && matrix.columns[j + span].group === group) {
      span += 1;
    }
    headCell(groupsRow, group, { colSpan: span, scope: 'colgroup' });
    j += span;
  }
  headCell(groupsRow, 'Total', { rowSpan: 2, scope: 'col' });
  matrix.columns.forEach((column) => headCell(labelsRow, column.text, { scope: 'col', title: labelName(column) }));
  const body = document.createElement('tbody');
  for (const row of matrix.rows) {
    const line = body.insertRow();
    headCell(line, row.code, { scope: 'row' });
    row.cells.forEach((cell, j) => countCell(cell, row.code + ' with ' + labelName(matrix.columns[j]), line));
    countCell(row.events, row.code, line, true);
  }
  const foot = document.createElement('tfoot');
  const totals = foot.insertRow();
  headCell(totals, 'Total', { scope: 'row' });
  matrix.columns.forEach((column) => countCell(column.events, labelName(column), totals, true));
  countCell(matrix.events, 'every code', totals, true);
  table.replaceChildren(head, body, foot);
}

function openMatrix(open) {
  box.hidden = !open;
  toggle.setAttribute('aria-expanded', String(open));
  render();
}
toggle.addEventListener('click', () => openMatrix(box.hidden));

document.getElementById('matrix-csv').addEventListener('click', () => {
  const name = 'matrix-' + sourceFileName() + '.csv';
  download(new Blob([matrixCsv(currentMatrix())], { type: 'text/csv;charset=utf-8' }), name);
  note('Saved ' + name + '.');
});

document.addEventListener('workload', render);
document.addEventListener('workchange', (event) => {
  const { part } = /** @type {CustomEvent} */ (event).detail;
  if (part === 'events' || part === 'codes' || part === 'labelGroups') {
    render();
  }
});
