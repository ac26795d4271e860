// The workspace while the analysis layer is open: header, video, control bar
// and the analysis under them fill the window, split where the analyst drags.
import { drawerOpen } from './drawer.js';

const SPLIT_STORE = 'orbalix-sports.workspace-split';
// The analysis's share of the window's height until the analyst moves the split.
const DEFAULT_SHARE = 0.38;
// Rows of the event list the first split gives at least, where the window allows.
const DEFAULT_ROWS = 8.5;
// One press of an arrow key on the handle, and with Shift.
const KEY_STEP = 20;
const SHIFT_KEY_STEP = 100;
// Neither side goes under these heights: the video stays a picture, the
// analysis keeps its strip, its bars and the list's least rows.
const LEAST_STAGE = 120;
const LEAST_ANALYSIS = 160;
const LEAST_ROWS = 3;
// As the page's own layout: narrower, the panel goes under the stage.
const narrow = matchMedia('(max-width: 700px)');

const root = document.documentElement;
const header = document.querySelector('header');
const bar = document.querySelector('.bar');
const drawer = document.getElementById('drawer');
const eventList = document.getElementById('event-list');
const eventsBox = document.getElementById('events');
const drawerMain = document.getElementById('drawer-main');
const drawerSide = document.getElementById('drawer-side');

const handle = document.createElement('div');
handle.id = 'split';
handle.tabIndex = 0;
handle.title = 'Drag, or use ↑ and ↓, to share the window between video and analysis';
handle.setAttribute('role', 'separator');
handle.setAttribute('aria-orientation', 'horizontal');
handle.setAttribute('aria-controls', 'stage');
handle.setAttribute('aria-label', 'Video and analysis');
handle.setAttribute('aria-valuemin', '0');
handle.setAttribute('aria-valuemax', '100');
handle.hidden = true;
drawer.prepend(handle);

// The analyst's share for the analysis, or null for the default.
/** @type {number | null} */
let share = null;
try {
  const stored = Number(localStorage.getItem(SPLIT_STORE));
  share = stored > 0 && stored < 1 ? stored : null;
} catch {
  // Unreadable: the default split.
}

let open = false;
// Where the split stands, as the analysis's height under it in pixels; the
// analysis reaches further down where its content needs more.
let split = 0;

// The heights above the analysis that are not the stage's: header, the
// stage's margins in main, the control bar, and their margins on a skin.
function chromeHeight() {
  const stage = document.getElementById('stage');
  return drawer.getBoundingClientRect().top + scrollY - stage.getBoundingClientRect().height;
}

// A row of the list as laid out, or as it will be until one is made.
function rowPitch() {
  const row = eventList.querySelector('li');
  return row instanceof HTMLElement && row.offsetHeight ? row.offsetHeight : 24;
}

// The least the analysis takes: its strip and bars as they stand now (codes
// being edited, the lanes or the matrix open), the files beside the list,
// and the list's least rows. Nothing in it scrolls, so that its pop-ups show whole.
function analysisNeed() {
  const around = drawer.getBoundingClientRect().height - drawerMain.getBoundingClientRect().height;
  const listHead = eventsBox.getBoundingClientRect().height - eventList.getBoundingClientRect().height;
  return Math.ceil(around + Math.max(drawerSide.getBoundingClientRect().height, listHead + LEAST_ROWS * rowPitch()));
}

// The page's heights as custom properties of the root, written only when
// they change: each write makes the whole page work its style out again.
/** @param {string} name @param {number} pixels */
function setHeight(name, pixels) {
  const value = pixels + 'px';
  if (root.style.getPropertyValue(name) !== value) {
    root.style.setProperty(name, value);
  }
}

// The split where asked, within its bounds. Where the analysis's content
// needs more (codes being edited, the lanes open), it reaches past the
// window's foot and the page scrolls: the video keeps its size, and nothing
// above moves under the pointer.
/**
 * @param {number} wanted the analysis's height asked for, in pixels
 * @param {number} [least] the least it may be
 */
function layOut(wanted, least = LEAST_ANALYSIS) {
  const windowHeight = root.clientHeight;
  const room = windowHeight - chromeHeight();
  const most = Math.max(room - LEAST_STAGE, LEAST_ANALYSIS);
  split = Math.round(Math.min(Math.max(wanted, least), most));
  setHeight('--analysis-height', Math.max(split, analysisNeed()));
  setHeight('--stage-height', Math.max(room - split, LEAST_STAGE));
  const videoShare = room > 0 ? Math.round(100 * (room - split) / room) : 0;
  handle.setAttribute('aria-valuenow', String(videoShare));
  handle.setAttribute('aria-valuetext', 'video ' + videoShare + ' %, analysis ' + (100 - videoShare) + ' %');
}

// The split the analyst chose, or the default, which gives the list its rows.
function layOutChosen() {
  if (!open || narrow.matches) {
    return;
  }
  const windowHeight = root.clientHeight;
  if (share !== null) {
    layOut(share * windowHeight);
    return;
  }
  layOut(DEFAULT_SHARE * windowHeight);
  const short = DEFAULT_ROWS * rowPitch() - eventList.clientHeight;
  if (short > 0) {
    layOut(split + short);
  }
}

function follow() {
  const next = drawerOpen() && drawer.parentElement === document.body;
  if (next !== open) {
    open = next;
    root.classList.toggle('workspace', open);
    document.dispatchEvent(new CustomEvent('workspacechange', { detail: open }));
    // The workspace is the window's top: from the page's foot, where the
    // strip was opened, it comes into view whole.
    if (open) {
      scrollTo(0, 0);
    }
  }
  handle.hidden = !open || narrow.matches;
  if (!open || narrow.matches) {
    root.style.removeProperty('--analysis-height');
    root.style.removeProperty('--stage-height');
    return;
  }
  layOutChosen();
}

// Moved by the analyst: never so low that the analysis's content passes the window's foot.
/** @param {number} height the analysis's height, in pixels */
function chooseSplit(height) {
  layOut(height, Math.max(LEAST_ANALYSIS, analysisNeed()));
  share = split / root.clientHeight;
  try {
    localStorage.setItem(SPLIT_STORE, String(share));
  } catch {
    // Not kept: the split still holds until the page goes.
  }
}

document.addEventListener('drawerchange', follow);
// In full screen the drawer goes into the stage, out of the workspace.
document.addEventListener('fullscreenchange', follow);
narrow.addEventListener('change', follow);
addEventListener('resize', layOutChosen);
// A header or bar wrapping anew moves the stage's room; the analysis's bars
// growing (codes edited, lanes or matrix opened) move its least height.
// Only heights matter: a text in a bar changing its width (the list's count
// as a filter changes) moves nothing.
/** @type {WeakMap<Element, number>} */
const heights = new WeakMap();
const resized = new ResizeObserver((entries) => {
  let moved = false;
  for (const { target, contentRect } of entries) {
    moved ||= heights.get(target) !== contentRect.height;
    heights.set(target, contentRect.height);
  }
  if (moved) {
    layOutChosen();
  }
});
for (const element of [header, bar, eventsBox.querySelector('.events-head'), drawerSide,
  ...[...document.getElementById('drawer-body').children].filter((child) => child !== drawerMain)]) {
  resized.observe(element);
}

// The first row made tells the rows' height, which the first split is made for.
const firstRow = new MutationObserver(() => {
  if (eventList.querySelector('li')) {
    firstRow.disconnect();
    layOutChosen();
  }
});
firstRow.observe(eventList, { childList: true });

// Dragged: the handle follows the pointer, the analysis below it.
let dragFrom = null;
handle.addEventListener('pointerdown', (event) => {
  if (event.button !== 0) {
    return;
  }
  event.preventDefault();
  handle.setPointerCapture(event.pointerId);
  dragFrom = { y: event.clientY, height: split };
});
handle.addEventListener('pointermove', (event) => {
  if (dragFrom) {
    layOut(dragFrom.height - (event.clientY - dragFrom.y), Math.max(LEAST_ANALYSIS, analysisNeed()));
  }
});
for (const type of ['pointerup', 'pointercancel']) {
  handle.addEventListener(type, () => {
    if (dragFrom) {
      dragFrom = null;
      chooseSplit(split);
    }
  });
}
// A double click goes back to the default split.
handle.addEventListener('dblclick', () => {
  share = null;
  try {
    localStorage.removeItem(SPLIT_STORE);
  } catch {
    // Nothing kept to remove.
  }
  layOutChosen();
});

// The keys of a splitter: the arrows move it, Home and End to either end.
/** @type {Record<string, (height: number, shift: boolean) => number>} */
const SPLIT_KEYS = {
  ArrowUp: (height, shift) => height + (shift ? SHIFT_KEY_STEP : KEY_STEP),
  ArrowDown: (height, shift) => height - (shift ? SHIFT_KEY_STEP : KEY_STEP),
  Home: () => Infinity,
  End: () => 0,
};
handle.addEventListener('keydown', (event) => {
  const move = SPLIT_KEYS[event.key];
  if (!move || event.ctrlKey || event.altKey || event.metaKey) {
    return;
  }
  // The player's own keys do not act on the handle's.
  event.preventDefault();
  event.stopPropagation();
  chooseSplit(move(split, event.shiftKey));
});
