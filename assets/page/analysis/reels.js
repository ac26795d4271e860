// Playlists of moments kept with the source's work: made from the events the
// list shows or picked one by one, reordered, named, and played through with their cards.
import { note, stage, start, v, videoOnStage } from '../core/stage.js';
import { addShortcuts } from '../core/shortcuts.js';
import { watchPlayhead } from '../core/playhead.js';
import { EMBED_UNFOLLOWED } from './drawer.js';
import { addWorkPart, noteChange, recordWorkStep, workAwaited, workChanged } from './work.js';
import { listedEvents } from './events.js';
import { eventTime } from './event-model.js';
import { currentEvent, stopPlayAll } from './playlist.js';
import { holdLoop } from './loop.js';
import { blockDrawingPauses } from '../drawing/telestrator.js';
import { REEL_FORMATS, exportReel } from '../drawing/reel-export.js';
import {
  DEFAULT_CARD_SECONDS, MAX_CARD_SECONDS, MAX_ITEMS, MAX_NAME_LENGTH, MAX_PLAYLISTS, checkPlaylists, freshName,
  itemFromEvent, mergePlaylists, moveItem, noPlaylists, reelSteps
} from './reel-model.js';

/** @typedef {import('./reel-model.js').Playlist} Playlist */
/** @typedef {import('./reel-model.js').Playlists} Playlists */
/** @typedef {import('./reel-model.js').ReelItem} ReelItem */
/** @typedef {import('./reel-model.js').ReelStep} ReelStep */

// A playhead this far outside the range being played means the user went elsewhere.
const LEFT_RANGE_SECONDS = 0.5;

// Changed only here, always for a new value, as the work keeps the one saved.
/** @type {Playlists} */
let playlists = noPlaylists();
// The playlist shown in the drawer, by id, or null.
let chosenId = null;
// The reel being played: { list, steps, at, timer, sought: where a card sought the range after it }, or null.
/** @type {{ list: Playlist, steps: ReelStep[], at: number, timer: number | null, sought: number | null } | null} */
let reel = null;

function newId() {
  return globalThis.crypto?.randomUUID?.() ?? Date.now().toString(36) + Math.random().toString(36).slice(2);
}

/** @returns {Playlist | null} */
export function chosenPlaylist() {
  return playlists.lists.find((list) => list.id === chosenId) ?? playlists.lists[0] ?? null;
}

/** @returns {readonly Playlist[]} */
export function allPlaylists() {
  return playlists.lists;
}

// Puts the lists in place: saved with the work, told, and (unless a field
// being edited shows it already) shown; the list changed is the one chosen, where it is there.
/** @param {Playlist[]} lists @param {string} change @param {string | null} listId @param {boolean} shown */
function applyLists(lists, change, listId, shown) {
  playlists = { ...playlists, lists };
  if (listId !== null && lists.some((list) => list.id === listId)) {
    chosenId = listId;
  }
  workChanged('playlists', { changed: change, list: listId });
  if (shown) {
    render();
  }
}

// Every change goes through here, as one step that undo takes back.
/**
 * @param {Playlist[]} lists
 * @param {string} change what changed, for the views
 * @param {string | null} [listId] the playlist changed (the chosen one unless said)
 * @param {boolean} [shown] false where the field edited shows the change already
 */
function setLists(lists, change, listId = chosenId, shown = true) {
  const before = playlists.lists;
  applyLists(lists, change, listId, shown);
  recordWorkStep({ undo: () => applyLists(before, change, listId, true), redo: () => applyLists(lists, change, listId, true) });
}

// Whether playlists may change now; else the note says why.
function changeable() {
  if (!videoOnStage()) {
    note(EMBED_UNFOLLOWED);
    return false;
  }
  if (workAwaited()) {
    note('Not changed: the work on this clip is still loading.');
    return false;
  }
  return true;
}

/** @param {Playlist} list @param {Partial<Playlist>} fields @param {string} change */
function changeList(list, fields, change) {
  setLists(playlists.lists.map((one) => (one.id === list.id ? { ...one, ...fields } : one)), change, list.id);
}

/** @param {string} base @param {ReelItem[]} items @returns {boolean} whether it was made */
function addList(base, items) {
  if (!changeable()) {
    return false;
  }
  if (playlists.lists.length >= MAX_PLAYLISTS) {
    note('No playlist was made: a clip keeps at most ' + MAX_PLAYLISTS + '.');
    return false;
  }
  const list = { id: newId(), name: freshName(playlists.lists, base), items: items.slice(0, MAX_ITEMS) };
  chosenId = list.id;
  setLists([...playlists.lists, list], 'lists');
  noteChange('Made the playlist "' + list.name + '" of ' + list.items.length + (list.items.length === 1 ? ' item.' : ' items.'));
  return true;
}

/**
 * A new playlist of the events, in their order, named after them (a cell of
 * the code matrix: "Shot with Zone: Left"), shown in the Reels box.
 * @param {string} name
 * @param {readonly { id: string, code: string, start: number, end: number, note: string }[]} events
 */
function makePlaylistOf(name, events) {
  if (!events.length) {
    note('No playlist was made: there are no events.');
    return;
  }
  if (addList(name, events.map((event) => itemFromEvent(event, newId())))) {
    openBox(true);
  }
}

function addCurrentEvent() {
  const list = chosenPlaylist();
  const event = videoOnStage() ? currentEvent() : null;
  if (!event) {
    note('Nothing was added: there is no event here.');
    return;
  }
  if (!list) {
    addList('Playlist', [itemFromEvent(event, newId())]);
    return;
  }
  if (!changeable()) {
    return;
  }
  if (list.items.length >= MAX_ITEMS) {
    note('Nothing was added: a playlist holds at most ' + MAX_ITEMS + ' items.');
    return;
  }
  changeList(list, { items: [...list.items, itemFromEvent(event, newId())] }, 'items');
  noteChange('Added ' + event.code + ' at ' + eventTime(event.start) + ' to "' + list.name + '".');
}

// Asked for by a view that shows events (the code matrix's cells).
document.addEventListener('playlistwanted', (event) => {
  const { name, events } = /** @type {CustomEvent} */ (event).detail;
  makePlaylistOf(name, events);
});

// ---- The drawer's box: appears on use, out of the layout the page starts with.

const toggle = document.createElement('button');
toggle.type = 'button';
toggle.id = 'reels-toggle';
toggle.setAttribute('aria-expanded', 'false');
toggle.setAttribute('aria-controls', 'reels-box');
toggle.textContent = '▤ Reels…';
toggle.title = 'Playlists of moments to make, order and play';
// Beside "Saved work…", where the drawer's side has room on its last row.
const toggleRow = document.getElementById('work-list-toggle')?.parentElement ?? document.getElementById('drawer-side');
toggleRow.append(' ', toggle);

// Over the page above the drawer while open, so nothing moves.
const box = document.createElement('section');
box.id = 'reels-box';
box.hidden = true;
box.setAttribute('aria-label', 'Playlists');
box.innerHTML = '<h3>Reels <button type="button" class="reels-close" aria-label="Close">✕</button></h3><div class="reels-head">'
  + '<select id="reel-choice" aria-label="Playlist"></select>'
  + '<input id="reel-name" type="text" aria-label="Playlist name" maxlength="' + MAX_NAME_LENGTH + '">'
  + '<button type="button" id="reel-from-list" title="A new playlist of the events the list shows, in its order">New from the list</button>'
  + '<button type="button" id="reel-new">New</button>'
  + '<button type="button" id="reel-add" title="Add the event being played or under the playhead">+ Current event</button>'
  + '<button type="button" id="reel-play"></button>'
  + '<button type="button" id="reel-delete">Delete playlist</button>'
  + '<span id="reel-length"></span></div>'
  + '<div class="reels-head"><label>Format <select id="reel-format"><option value="auto">the first this browser encodes</option>'
  + REEL_FORMATS.map((format) => '<option value="' + format.name + '">' + format.shown + '</option>').join('') + '</select></label>'
  + '<button type="button" id="reel-export">Export reel</button>'
  + '<button type="button" id="reel-export-each" title="Every item as its own clip, named by its range">Export each</button>'
  + '<span id="reel-progress" hidden><progress max="1" value="0"></progress> <span class="reel-progress-text" role="status"></span>'
  + ' <button type="button" id="reel-cancel">Cancel</button></span></div>'
  + '<ol id="reel-items" aria-label="Playlist items"></ol>';
document.getElementById('drawer').append(box);
const choice = /** @type {HTMLSelectElement} */ (document.getElementById('reel-choice'));
const nameField = /** @type {HTMLInputElement} */ (document.getElementById('reel-name'));
const playButton = document.getElementById('reel-play');
const lengthText = document.getElementById('reel-length');
const itemList = document.getElementById('reel-items');

function openBox(open) {
  box.hidden = !open;
  toggle.setAttribute('aria-expanded', String(open));
  render();
}
toggle.addEventListener('click', () => openBox(box.hidden));
box.querySelector('.reels-close').addEventListener('click', () => {
  openBox(false);
  toggle.focus();
});

choice.addEventListener('change', () => {
  chosenId = choice.value;
  render();
});
nameField.addEventListener('change', () => {
  const list = chosenPlaylist();
  const name = nameField.value.trim() || list?.name;
  if (list && name !== list.name && changeable()) {
    changeList(list, { name }, 'name');
  } else {
    render();
  }
});
document.getElementById('reel-from-list').addEventListener('click', () => {
  const shown = listedEvents();
  if (!shown.length) {
    note('No playlist was made: the list shows no events.');
    return;
  }
  addList('Playlist', shown.map((event) => itemFromEvent(event, newId())));
});
document.getElementById('reel-new').addEventListener('click', () => addList('Playlist', []));
document.getElementById('reel-add').addEventListener('click', addCurrentEvent);
document.getElementById('reel-delete').addEventListener('click', () => {
  const list = chosenPlaylist();
  if (!list || !changeable()) {
    return;
  }
  if (reel?.list.id === list.id) {
    stopReel();
  }
  chosenId = null;
  setLists(playlists.lists.filter((one) => one.id !== list.id), 'lists', list.id);
  noteChange('Deleted the playlist "' + list.name + '".');
});
playButton.addEventListener('click', () => {
  if (reel) {
    stopReel();
    v.pause();
  } else {
    playReel(chosenPlaylist());
  }
});

const exportButton = /** @type {HTMLButtonElement} */ (document.getElementById('reel-export'));
const eachButton = /** @type {HTMLButtonElement} */ (document.getElementById('reel-export-each'));
const progressBox = document.getElementById('reel-progress');
const progressBar = /** @type {HTMLProgressElement} */ (progressBox.querySelector('progress'));
const progressText = progressBox.querySelector('.reel-progress-text');
// The export under way: { cancel }, or null.
let reelExport = null;

/** @param {{ item: number, items: number, done: number, left: number | null } | null} detail */
function showExport(detail) {
  progressBox.hidden = detail === null;
  exportButton.disabled = detail !== null;
  eachButton.disabled = detail !== null;
  if (detail === null) {
    reelExport = null;
    return;
  }
  progressBar.value = detail.done;
  progressText.textContent = 'Item ' + detail.item + ' of ' + detail.items
    + (detail.left === null ? '' : ' · ' + Math.ceil(detail.left) + ' s left');
}
/** @param {boolean} each every item as its own file */
function startExport(each) {
  if (reelExport) {
    return;
  }
  const list = chosenPlaylist();
  showExport({ item: 1, items: list?.items.length ?? 0, done: 0, left: null });
  reelExport = exportReel(list, /** @type {HTMLSelectElement} */ (document.getElementById('reel-format')).value, showExport, { each });
  if (!reelExport) {
    showExport(null);
  }
}
exportButton.addEventListener('click', () => startExport(false));
eachButton.addEventListener('click', () => startExport(true));
document.getElementById('reel-cancel').addEventListener('click', () => reelExport?.cancel());

/** @param {string} id @returns {Playlist | null} the playlist as it is now */
function listNow(id) {
  return playlists.lists.find((one) => one.id === id) ?? null;
}

/** @param {Playlist} shown @param {number} from @param {number} to */
function moveTo(shown, from, to) {
  const list = listNow(shown.id);
  if (!list || to < 0 || to >= list.items.length || to === from || !changeable()) {
    return;
  }
  const id = list.items[from].id;
  changeList(list, { items: moveItem(list.items, from, to) }, 'items');
  /** @type {HTMLElement} */ (itemList.querySelector('[data-item="' + id + '"] .reel-grip'))?.focus();
}

// A field of an item edited in place: its row already shows it, so the rows
// stay as they are and the focus where the user took it.
/** @param {string} listId @param {string} id @param {Partial<ReelItem>} fields */
function changeItem(listId, id, fields) {
  const list = listNow(listId);
  if (!list || !changeable()) {
    render();
    return;
  }
  const items = list.items.map((item) => (item.id === id ? { ...item, ...fields } : item));
  setLists(playlists.lists.map((one) => (one.id === listId ? { ...one, items } : one)), 'items', listId, false);
}

// The item being dragged, by index.
let dragFrom = null;

/** @param {Playlist} list @param {ReelItem} item @param {number} i */
function itemRow(list, item, i) {
  const row = document.createElement('li');
  row.dataset.item = item.id;
  row.draggable = true;
  const grip = document.createElement('button');
  grip.type = 'button';
  grip.className = 'reel-grip';
  grip.textContent = '⠿';
  grip.title = 'Drag, or ↑ and ↓, to move';
  grip.setAttribute('aria-label', 'Move item ' + (i + 1) + ' (↑ and ↓)');
  const range = document.createElement('span');
  range.className = 'reel-range';
  range.textContent = eventTime(item.start) + '–' + eventTime(item.end) + ' ' + item.code;
  const title = document.createElement('input');
  title.type = 'text';
  title.className = 'reel-title';
  title.placeholder = 'title card';
  title.maxLength = MAX_NAME_LENGTH;
  title.value = item.title;
  title.setAttribute('aria-label', 'Title card of item ' + (i + 1));
  const card = document.createElement('input');
  card.type = 'number';
  card.className = 'reel-card';
  card.min = '0.5';
  card.max = String(MAX_CARD_SECONDS);
  card.step = '0.5';
  card.value = String(item.card);
  card.title = 'The title card\'s seconds';
  card.setAttribute('aria-label', 'Title card seconds of item ' + (i + 1));
  const caption = document.createElement('input');
  caption.type = 'text';
  caption.className = 'reel-note';
  caption.placeholder = 'caption';
  caption.value = item.note;
  caption.setAttribute('aria-label', 'Caption of item ' + (i + 1));
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'reel-remove';
  remove.textContent = '✕';
  remove.setAttribute('aria-label', 'Remove item ' + (i + 1));
  row.append(grip, range, title, card, caption, remove);
  if (reel?.list.id === list.id && reel.steps[reel.at]?.item === i) {
    row.setAttribute('aria-current', 'true');
  }
  title.addEventListener('change', () => changeItem(list.id, item.id, { title: title.value }));
  card.addEventListener('change', () => {
    const seconds = Number(card.value);
    const kept = seconds >= 0.5 && seconds <= MAX_CARD_SECONDS ? seconds : DEFAULT_CARD_SECONDS;
    card.value = String(kept);
    changeItem(list.id, item.id, { card: kept });
  });
  caption.addEventListener('change', () => changeItem(list.id, item.id, { note: caption.value }));
  remove.addEventListener('click', () => {
    if (changeable()) {
      const now = listNow(list.id);
      changeList(now, { items: now.items.filter((one) => one.id !== item.id) }, 'items');
      const next = itemList.querySelectorAll('.reel-remove');
      /** @type {HTMLElement} */ (next[Math.min(i, next.length - 1)] ?? playButton).focus();
    }
  });
  // The grip's own arrows move the item; the page's keys are left alone.
  grip.addEventListener('keydown', (event) => {
    const step = { ArrowUp: -1, ArrowDown: 1 }[event.key];
    if (step) {
      event.preventDefault();
      event.stopPropagation();
      moveTo(list, i, i + step);
    }
  });
  row.addEventListener('dragstart', (event) => {
    dragFrom = i;
    event.dataTransfer.effectAllowed = 'move';
    event.dataTransfer.setData('text/plain', item.id);
  });
  row.addEventListener('dragover', (event) => {
    if (dragFrom !== null) {
      event.preventDefault();
    }
  });
  row.addEventListener('drop', (event) => {
    event.preventDefault();
    const from = dragFrom;
    dragFrom = null;
    if (from !== null) {
      moveTo(list, from, i);
    }
  });
  row.addEventListener('dragend', () => {
    dragFrom = null;
  });
  return row;
}

function render() {
  playButton.textContent = reel ? '■ Stop reel' : '▶ Play reel';
  if (box.hidden) {
    return;
  }
  const list = chosenPlaylist();
  choice.replaceChildren(...playlists.lists.map((one) => new Option(one.name || 'Playlist', one.id, false, one === list)));
  choice.disabled = !list;
  nameField.disabled = !list;
  nameField.value = list?.name ?? '';
  lengthText.textContent = list ? list.items.length + (list.items.length === 1 ? ' item' : ' items') : 'No playlists yet';
  itemList.replaceChildren(...(list ? list.items.map((item, i) => itemRow(list, item, i)) : []));
}

addWorkPart('playlists', {
  save: () => playlists,
  load: (value) => {
    if (reel) {
      stopReel();
    }
    playlists = value ?? noPlaylists();
    render();
  },
  check: checkPlaylists,
  merge: mergePlaylists,
  changes: () => ({ changed: 'lists' })
});

// ---- Playing a reel through on the stage: cards over a plain frame, captions under the picture.

const cardView = document.createElement('div');
cardView.id = 'reel-card';
cardView.hidden = true;
const captionView = document.createElement('div');
captionView.id = 'reel-caption';
captionView.hidden = true;

/** @param {HTMLElement} view @param {string} text */
function show(view, text) {
  view.textContent = text;
  view.hidden = !text;
}


/** @param {Playlist | null} list */
export function playReel(list) {
  if (!videoOnStage()) {
    note(EMBED_UNFOLLOWED);
    return;
  }
  if (!list || !list.items.length) {
    note('There is nothing to play: the playlist has no items.');
    return;
  }
  stopPlayAll();
  stopReel();
  reel = { list, steps: reelSteps(list), at: -1, timer: null, sought: null };
  holdLoop(true);
  // A reel plays through: drawings show at their moments without stopping it.
  blockDrawingPauses(true);
  // On the stage only while a reel plays, so the stage holds what it always did.
  stage.append(cardView, captionView);
  note('Playing the playlist "' + list.name + '".');
  nextStep();
}

export function stopReel() {
  if (!reel) {
    return;
  }
  clearTimeout(reel.timer);
  reel = null;
  holdLoop(false);
  blockDrawingPauses(false);
  show(cardView, '');
  show(captionView, '');
  cardView.remove();
  captionView.remove();
  render();
}

function nextStep() {
  reel.at += 1;
  const step = reel.steps[reel.at];
  if (!step) {
    stopReel();
    v.pause();
    return;
  }
  if (step.kind === 'card') {
    show(cardView, step.text);
    show(captionView, '');
    v.pause();
    // The range after the card is sought meanwhile, so it starts at once.
    const after = reel.steps[reel.at + 1];
    if (after?.kind === 'range') {
      v.currentTime = after.start;
      reel.sought = after.start;
    }
    reel.timer = setTimeout(nextStep, step.seconds * 1000);
  } else {
    show(cardView, '');
    show(captionView, step.caption);
    if (reel.sought !== step.start) {
      v.currentTime = step.start;
    }
    reel.sought = null;
    start();
  }
  render();
}

watchPlayhead((time) => {
  const step = reel?.steps[reel.at];
  if (step?.kind !== 'range' || v.seeking) {
    return;
  }
  if (time < step.start - LEFT_RANGE_SECONDS || time > step.end + LEFT_RANGE_SECONDS) {
    stopReel();
  } else if (time >= step.end) {
    nextStep();
  }
}, () => reel !== null);
// The user's pause during a range ends the reel, as it ends Play all; a
// card's own pause does not.
v.addEventListener('pause', () => {
  if (reel && reel.steps[reel.at]?.kind === 'range' && !v.ended) {
    stopReel();
  }
});
document.addEventListener('playallchange', (event) => {
  if (/** @type {CustomEvent} */ (event).detail) {
    stopReel();
  }
});
document.addEventListener('workload', stopReel);

addShortcuts([{ key: 'Escape', shown: null, does: 'Stop the reel', run: () => {
  if (reel) {
    stopReel();
    v.pause();
  }
} }]);
render();
