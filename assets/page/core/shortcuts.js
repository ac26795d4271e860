// Keyboard shortcuts: one table drives the keys and the list that ? shows.
// Other capabilities add their own rows with addShortcuts.
import { jump, showStageFullscreen, togglePlay } from '../player/player.js';
import { redoStep, undoStep } from './history.js';
import { pressPanelButton, stepFrame } from '../player/replay.js';
import { saveSnapshot } from '../drawing/snapshot.js';

const ON_MAC = /mac/i.test(navigator.userAgentData?.platform ?? navigator.platform);

// key: the event's key, letters in lower case, or code: the key's place on
// the keyboard (for Shift with a digit, whose key differs by layout);
// command: Ctrl, or ⌘ on macOS; shift: with command or code, Shift held too;
// repeats: whether holding the key down goes on acting; shown: null keeps a
// row out of the list, where the row before stands for it.
const SHORTCUTS = [
  { key: ' ', shown: 'Space', does: 'Play / pause', run: togglePlay },
  { key: 'k', shown: 'K', does: 'Play / pause', run: togglePlay },
  { key: 'j', shown: 'J', does: 'Back 10 s', run: () => jump(-10), repeats: true },
  { key: 'l', shown: 'L', does: 'Forward 10 s', run: () => jump(10), repeats: true },
  { key: 'ArrowLeft', shown: '←', does: 'Back 5 s', run: () => jump(-5), repeats: true },
  { key: 'ArrowRight', shown: '→', does: 'Forward 5 s', run: () => jump(5), repeats: true },
  { key: ',', shown: ',', does: 'Pause, one frame back', run: () => stepFrame(-1), repeats: true },
  { key: '.', shown: '.', does: 'Pause, one frame forward', run: () => stepFrame(1), repeats: true },
  { key: 'r', shown: 'R', does: 'Slow replay from 10 s back', run: () => pressPanelButton(0) },
  { key: 'f', shown: 'F', does: 'Full screen', run: showStageFullscreen },
  { key: 'c', shown: 'C', does: 'Clear drawing', run: () => pressPanelButton(2) },
  { key: 'z', command: true, shown: ON_MAC ? '⌘Z' : 'Ctrl+Z', does: 'Undo', run: undoStep, repeats: true },
  { key: 'z', command: true, shift: true, shown: ON_MAC ? '⌘⇧Z' : 'Ctrl+Shift+Z', does: 'Redo', run: redoStep, repeats: true },
  // ⌘Y means something else to browsers on macOS.
  ...(ON_MAC ? [] : [{ key: 'y', command: true, shown: 'Ctrl+Y', does: 'Redo', run: redoStep, repeats: true }]),
  { key: 's', shown: 'S', does: 'Save a snapshot of the picture with the drawing', run: saveSnapshot },
  { key: '?', shown: '?', does: 'Show or hide this list', run: toggleShortcutList },
  { key: 'Escape', shown: 'Esc', does: 'Hide this list', run: () => showShortcutList(false) }
];

// Rows of later capabilities go before the list's own two.
export function addShortcuts(rows) {
  SHORTCUTS.splice(SHORTCUTS.length - 2, 0, ...rows);
}

// Made on first use, so the page holds nothing more until then.
let shortcutList = null;
// Where the focus was when the list opened, to go back there on closing.
let focusBeforeList = null;

function makeShortcutList() {
  const list = document.createElement('div');
  list.id = 'shortcuts';
  list.setAttribute('role', 'dialog');
  list.setAttribute('aria-label', 'Keyboard shortcuts');
  list.tabIndex = -1;
  list.style.cssText = 'position:fixed;top:50%;left:50%;transform:translate(-50%,-50%);z-index:10;'
    + 'background:var(--panel);color:var(--txt);border:1px solid #8886;border-radius:12px;'
    + 'padding:12px 20px;box-shadow:0 8px 32px #000a;max-width:calc(100vw - 16px);max-height:calc(100vh - 16px);overflow:auto';
  const heading = document.createElement('h2');
  heading.textContent = 'Keyboard shortcuts';
  heading.style.cssText = 'margin:0 0 8px;font-size:18px';
  const close = document.createElement('button');
  close.type = 'button';
  close.textContent = 'Close';
  close.style.cssText = 'float:right;margin:0 0 8px 16px;padding:6px 12px;border-radius:8px;'
    + 'border:1px solid #8886;background:#8882;color:var(--txt);font-weight:650;cursor:pointer';
  close.addEventListener('click', () => showShortcutList(false));
  const table = document.createElement('table');
  for (const { shown, does } of SHORTCUTS.filter((shortcut) => shortcut.shown !== null)) {
    const row = table.insertRow();
    const key = document.createElement('kbd');
    key.textContent = shown;
    row.insertCell().appendChild(key);
    row.insertCell().textContent = does;
    row.cells[0].style.cssText = 'padding:2px 16px 2px 0;font-weight:700';
  }
  list.append(close, heading, table);
  list.hidden = true;
  document.body.appendChild(list);
  return list;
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
    focusBeforeList = document.activeElement;
    shortcutList.focus();
  } else if (focusInList) {
    // Only where the focus is still in the list: the user may have moved on.
    if (focusBeforeList?.isConnected) {
      focusBeforeList.focus();
    } else {
      document.activeElement.blur();
    }
  }
}

function toggleShortcutList() {
  showShortcutList(!shortcutList || shortcutList.hidden);
}

// Keys there are the field's own.
function typingIn(target) {
  return target.isContentEditable || Boolean(target.closest('select, textarea, input:not([type=file])'));
}

function shortcutMatches(shortcut, event) {
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  const command = ON_MAC ? event.metaKey : event.ctrlKey;
  const other = ON_MAC ? event.ctrlKey : event.metaKey;
  if (other || event.altKey) {
    return false;
  }
  if (shortcut.code) {
    return shortcut.code === event.code && !command && event.shiftKey === Boolean(shortcut.shift);
  }
  return shortcut.key === key && (shortcut.command ? command && event.shiftKey === Boolean(shortcut.shift) : !command);
}

function findShortcut(event) {
  return SHORTCUTS.find((shortcut) => shortcut.code && shortcutMatches(shortcut, event))
    ?? SHORTCUTS.find((shortcut) => !shortcut.code && shortcutMatches(shortcut, event));
}

document.addEventListener('keydown', (event) => {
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
  if (typingIn(event.target)) {
    return;
  }
  // A focused button (or file picker) acts on Space by itself.
  if (shortcut.key === ' ' && event.target.closest('button, input')) {
    return;
  }
  event.preventDefault();
  shortcut.run();
});
