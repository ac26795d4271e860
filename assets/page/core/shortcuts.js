// The key registry: one table drives the keys and the list that ? shows.
// Each capability adds its own rows with addShortcuts.
import { keepInFullscreen } from './fullscreen-dock.js';

// On macOS the command key stands where Ctrl does elsewhere.
// userAgentData is Chromium's alone, hence the older platform after it.
export const ON_MAC = /mac/i.test(/** @type {any} */ (navigator).userAgentData?.platform ?? navigator.platform);

// Ctrl and Alt held together, as the shortcut list writes them.
export const CTRL_ALT = ON_MAC ? '⌃⌥' : 'Ctrl+Alt+';

// key: the event's key, letters in lower case, or code: the key's place on
// the keyboard (the digits, which each layout prints differently);
// command: Ctrl, or ⌘ on macOS; shift: with command, Shift held too;
// ctrlAlt: with code, Ctrl and Alt (⌥) held too, which no browser takes with
// a digit; alt: with code, Alt (⌥) alone held too; repeats: whether holding
// the key down goes on acting; active: a function saying whether the row
// acts now (a key the analyst assigned), else it always does; shown: the
// text, or a function giving it in the user's layout (keyLabel), or null to
// keep a row out of the list, where the row before stands for it.
const SHORTCUTS = [
  { key: '?', shown: '?', does: 'Show or hide this list', run: toggleShortcutList },
  { key: 'Escape', shown: 'Esc', does: 'Hide this list', run: () => showShortcutList(false) }
];

// Rows go in the order they are added, before the list's own two.
export function addShortcuts(rows) {
  SHORTCUTS.splice(SHORTCUTS.length - 2, 0, ...rows);
}

// What the user's layout prints on each key by its place, where the browser
// tells it (Chromium does); else the digit a Digit or Numpad key stands for.
let layoutMap = new Map();

/**
 * The key at a place on the keyboard ('Digit1') as the user's layout shows it.
 * @param {string} code
 */
export function keyLabel(code) {
  const label = layoutMap.get(code) ?? code.replace(/^(Digit|Numpad|Key)/, '');
  // Letters as the keycaps print them.
  return code.startsWith('Key') ? label.toUpperCase() : label;
}

/**
 * What a key by its place does on its own (no modifier) among the rows
 * that always act, or null: for refusing it to a row that is assigned.
 * @param {string} code
 */
export function shortcutUse(code) {
  const key = keyLabel(code).toLowerCase();
  const row = SHORTCUTS.find((shortcut) => !shortcut.active && !shortcut.command && !shortcut.ctrlAlt && !shortcut.alt
    && (shortcut.code ? shortcut.code === code : shortcut.key === key));
  return row ? row.does : null;
}

// Asked again when the window comes back, as the user may have switched
// layouts meanwhile; `keylayoutchange` on document tells of a change.
function readLayout() {
  const keyboard = /** @type {any} */ (navigator).keyboard;
  keyboard?.getLayoutMap?.().then((map) => {
    const next = new Map(map);
    if (JSON.stringify([...next]) !== JSON.stringify([...layoutMap])) {
      layoutMap = next;
      fillShortcutKeys();
      document.dispatchEvent(new CustomEvent('keylayoutchange'));
    }
  }, () => {
    // A browser or frame that may not read the layout shows the digits.
  });
}
readLayout();
window.addEventListener('focus', readLayout);

// Made on first use, so the page holds nothing more until then.
let shortcutList = null;
// Where the focus was when the list opened, to go back there on closing.
let focusBeforeList = null;
// The list's keys and the rows they show, to write again in a new layout.
const listKeys = new Map();

function makeShortcutList() {
  const list = document.createElement('div');
  list.id = 'shortcuts';
  list.setAttribute('role', 'dialog');
  list.setAttribute('aria-label', 'Keyboard shortcuts');
  list.tabIndex = -1;
  const heading = document.createElement('h2');
  heading.textContent = 'Keyboard shortcuts';
  const close = document.createElement('button');
  close.type = 'button';
  close.textContent = 'Close';
  close.addEventListener('click', () => showShortcutList(false));
  const table = document.createElement('table');
  const listed = SHORTCUTS.filter(({ shown }) => shown !== null);
  // Esc acts from anywhere, whoever added it: its rows end the list together.
  const escape = listed.filter(({ key }) => key === 'Escape');
  for (const shortcut of [...listed.filter((row) => !escape.includes(row)), ...escape]) {
    const row = table.insertRow();
    const key = document.createElement('kbd');
    listKeys.set(key, shortcut);
    row.insertCell().appendChild(key);
    row.insertCell().textContent = shortcut.does;
  }
  fillShortcutKeys();
  list.append(close, heading, table);
  list.hidden = true;
  document.body.appendChild(list);
  keepInFullscreen(list);
  return list;
}

// A row whose keys are none (no key assigned) stays out of the list.
function fillShortcutKeys() {
  for (const [key, { shown }] of listKeys) {
    key.textContent = typeof shown === 'function' ? shown() : shown;
    /** @type {HTMLElement} */ (key.parentElement.parentElement).hidden = !key.textContent;
  }
}

function showShortcutList(shown) {
  if (!shortcutList && !shown) {
    return;
  }
  shortcutList ??= makeShortcutList();
  if (shortcutList.hidden === !shown) {
    return;
  }
  // Read before hiding: a hidden element loses the focus.
  const focusInList = shortcutList.contains(document.activeElement);
  shortcutList.hidden = !shown;
  if (shown) {
    // Assigned keys may have changed since it was last shown.
    fillShortcutKeys();
    focusBeforeList = document.activeElement;
    shortcutList.focus();
  } else if (focusInList) {
    // Only where the focus is still in the list: the user may have moved on.
    if (focusBeforeList?.isConnected) {
      focusBeforeList.focus();
    } else {
      /** @type {HTMLElement} */ (document.activeElement).blur();
    }
  }
}

// Open as the stage goes full screen or back, the list keeps the focus there.
document.addEventListener('fullscreenchange', () => {
  if (shortcutList && !shortcutList.hidden && !shortcutList.contains(document.activeElement)
    && (!document.activeElement || document.activeElement === document.body)) {
    shortcutList.focus();
  }
});

function toggleShortcutList() {
  showShortcutList(!shortcutList || shortcutList.hidden);
}

// A control pressed with the mouse or a finger, until the focus moves on:
// the keys are then the page's, as the user did not come to it for them.
let pointerControl = null;
const CHOICES = 'select, input[type=range], input[type=checkbox], input[type=radio]';

document.addEventListener('pointerdown', (event) => {
  const target = /** @type {Element} */ (event.target);
  // A click on its label works the control too.
  const labelled = target.closest?.('label')?.control;
  pointerControl = target.closest?.(CHOICES) ?? (labelled?.matches(CHOICES) ? labelled : null);
}, true);
document.addEventListener('focusin', (event) => {
  if (event.target !== pointerControl) {
    pointerControl = null;
  }
});
// Once chosen with the pointer, a choice gives the focus back, as buttons do.
document.addEventListener('change', (event) => {
  if (event.target === pointerControl) {
    /** @type {HTMLElement} */ (event.target).blur();
  }
}, true);

// The keys a control reached by the keyboard uses itself.
const SLIDER_KEYS = /^(Arrow(Left|Right|Up|Down)|Home|End|PageUp|PageDown)$/;
const OWN_KEYS = {
  range: (key) => SLIDER_KEYS.test(key),
  checkbox: (key) => key === ' ',
  radio: (key) => key === ' ' || /^Arrow/.test(key),
  // Letters and digits pick an option by its text.
  select: (key) => key.length === 1 || SLIDER_KEYS.test(key) || key === 'Enter'
};

// Whether the key is the focused field's or control's own.
function keyOfTarget(target, key) {
  if (target.isContentEditable || target.closest('textarea')) {
    return true;
  }
  const control = target.closest('select, input:not([type=file])');
  if (!control) {
    return false;
  }
  const kind = control.tagName === 'SELECT' ? 'select' : control.type;
  if (!(kind in OWN_KEYS)) {
    // A field typed in.
    return true;
  }
  return control !== pointerControl && OWN_KEYS[kind](key);
}

function shortcutMatches(shortcut, event) {
  if (shortcut.active && !shortcut.active()) {
    return false;
  }
  if (shortcut.code) {
    // Ctrl itself on macOS too: ⌘ with a digit is the browser's.
    const ctrl = Boolean(shortcut.ctrlAlt);
    const alt = Boolean(shortcut.ctrlAlt || shortcut.alt);
    return shortcut.code === event.code && event.ctrlKey === ctrl && event.altKey === alt && !event.metaKey && !event.shiftKey;
  }
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  const command = ON_MAC ? event.metaKey : event.ctrlKey;
  const other = ON_MAC ? event.ctrlKey : event.metaKey;
  if (other || event.altKey) {
    return false;
  }
  return shortcut.key === key && (shortcut.command ? command && event.shiftKey === Boolean(shortcut.shift) : !command);
}

function findShortcut(event) {
  return SHORTCUTS.find((shortcut) => shortcut.code && shortcutMatches(shortcut, event))
    ?? SHORTCUTS.find((shortcut) => !shortcut.code && shortcutMatches(shortcut, event));
}

document.addEventListener('keydown', (event) => {
  const target = /** @type {HTMLElement} */ (event.target);
  const shortcut = findShortcut(event);
  if (!shortcut || event.isComposing || (event.repeat && !shortcut.repeats)) {
    return;
  }
  // Escape means nothing to a field, so it may act from anywhere; every
  // capability that stops something on Escape does so.
  if (shortcut.key === 'Escape') {
    SHORTCUTS.filter((row) => row.key === 'Escape').forEach((row) => row.run());
    return;
  }
  if (keyOfTarget(target, event.key)) {
    return;
  }
  // A focused button (or file picker) acts on Space by itself.
  if (shortcut.key === ' ' && target.closest('button, input[type=file]')) {
    return;
  }
  event.preventDefault();
  shortcut.run();
});
