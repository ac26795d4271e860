// The work this browser keeps, found again: the drawer's list of sources with
// saved work and how to reopen each, and the question before a renamed copy takes a file's work.
import { v } from '../core/stage.js';
import { clockTime } from '../core/time.js';
import { storeFault } from './work-record.js';
import { listWork } from './work-store.js';
import { askBeforeAttaching, workSource } from './work.js';

/** @typedef {import('./work-record.js').WorkSummary} WorkSummary */

const drawer = document.getElementById('drawer');
const row = document.createElement('div');
row.className = 'files';
row.innerHTML = '<button type="button" id="work-list-toggle" aria-expanded="false" aria-controls="work-list">Saved work…</button>';
document.getElementById('drawer-side').append(row);
const toggle = document.getElementById('work-list-toggle');

// Over the page above the drawer while open, so nothing moves.
const panel = document.createElement('section');
panel.id = 'work-list';
panel.hidden = true;
panel.setAttribute('aria-label', 'Saved work in this browser');
panel.innerHTML = '<h3>Saved work in this browser <button type="button" class="work-list-close" aria-label="Close">✕</button></h3>'
  + '<ol></ol><p class="work-list-how" role="status"></p>';
drawer.append(panel);
const list = panel.querySelector('ol');
const how = panel.querySelector('.work-list-how');

const count = (n, what) => n + ' ' + what + (n === 1 ? '' : 's');

// Local time to the minute, as the list and the question say when work last changed.
/** @param {number | null} time */
function changedAt(time) {
  if (time === null) {
    return 'changed before this was kept';
  }
  const at = new Date(time);
  const two = (n) => String(n).padStart(2, '0');
  return 'changed ' + at.getFullYear() + '-' + two(at.getMonth() + 1) + '-' + two(at.getDate())
    + ' ' + two(at.getHours()) + ':' + two(at.getMinutes());
}

/** @param {WorkSummary} summary */
function describe(summary) {
  const parts = [summary.source.name, summary.length === null ? 'length unknown' : clockTime(summary.length),
    count(summary.events, 'event')];
  if (summary.drawings) {
    parts.push(count(summary.drawings, 'drawing'));
  }
  parts.push(changedAt(summary.changed));
  return parts.join(' · ');
}

const ADDRESS_PREFIX = 'address:';

// What to do to open a source's work again.
/** @param {WorkSummary} summary */
function showHow(summary) {
  const { kind, name, key } = summary.source;
  const load = document.createElement('button');
  load.type = 'button';
  if (workSource?.key === key) {
    how.replaceChildren('This is the work open now.');
  } else if (kind === 'file') {
    how.replaceChildren('Pick the file ' + name + ' again with the file button under the video; a renamed copy of it finds this work too.');
  } else if (kind === 'address' && key.startsWith(ADDRESS_PREFIX)) {
    const address = key.slice(ADDRESS_PREFIX.length);
    load.textContent = 'Load it';
    load.addEventListener('click', () => {
      /** @type {HTMLInputElement} */ (document.getElementById('url')).value = address;
      document.getElementById('load').click();
    });
    how.replaceChildren('Load its address under the video: ' + address + ' ', load);
  } else if (kind === 'demo') {
    how.replaceChildren('The demo clip plays when the page opens: reload the page to come back to it.');
  } else {
    how.replaceChildren('Open ' + name + ' again to see its work.');
  }
}

async function fillList() {
  how.textContent = '';
  let summaries;
  try {
    summaries = await listWork();
  } catch (error) {
    list.replaceChildren();
    how.textContent = 'The saved work could not be read: ' + storeFault(error) + '.';
    return;
  }
  const items = summaries.map((summary) => {
    const item = document.createElement('li');
    const choose = document.createElement('button');
    choose.type = 'button';
    choose.textContent = describe(summary) + (workSource?.key === summary.source.key ? ' (open now)' : '');
    choose.addEventListener('click', () => showHow(summary));
    item.append(choose);
    return item;
  });
  list.replaceChildren(...items);
  if (!items.length) {
    how.textContent = 'No work is saved in this browser yet.';
  }
}

function openList(open) {
  panel.hidden = !open;
  toggle.setAttribute('aria-expanded', String(open));
  if (open) {
    fillList();
  }
}
toggle.addEventListener('click', () => openList(panel.hidden));
panel.querySelector('.work-list-close').addEventListener('click', () => openList(false));

// The question, over the page above the drawer, until answered or another source is chosen.
const question = document.createElement('div');
question.id = 'attach-question';
question.setAttribute('role', 'alertdialog');
question.setAttribute('aria-labelledby', 'attach-text');
question.hidden = true;
question.innerHTML = '<p id="attach-text"></p><button type="button" class="attach-yes">Attach</button> '
  + '<button type="button" class="attach-no">Not now</button>';
drawer.append(question);

/** @type {((attach: boolean) => void) | null} */
let answer = null;
// Where the focus was before the question took it, to go back there.
/** @type {HTMLElement | null} */
let focusBefore = null;

function answered(attach) {
  const reply = answer;
  answer = null;
  if (!question.hidden && question.contains(document.activeElement)) {
    focusBefore?.focus();
  }
  question.hidden = true;
  reply?.(attach);
}
question.querySelector('.attach-yes').addEventListener('click', () => answered(true));
question.querySelector('.attach-no').addEventListener('click', () => answered(false));
question.addEventListener('keydown', (event) => {
  if (event.key === 'Escape') {
    event.stopPropagation();
    answered(false);
  }
});
v.addEventListener('sourcechange', () => answered(false));

askBeforeAttaching((copy, source) => {
  answered(false);
  document.getElementById('attach-text').textContent = 'Saved work of ' + copy.source.name + ', a file of the same size and length'
    + ' (' + count(copy.events, 'event')
    + (copy.drawings ? ', ' + count(copy.drawings, 'drawing') : '') + ', ' + changedAt(copy.changed)
    + '), is here. Attach it to ' + source.name + '?';
  question.hidden = false;
  focusBefore = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  /** @type {HTMLElement} */ (question.querySelector('.attach-yes')).focus();
  return new Promise((resolve) => {
    answer = resolve;
  });
});
