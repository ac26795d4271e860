// The key registry: one table drives the keys and the list that ? shows.
// Each capability adds its own rows with addShortcuts.
// On macOS the command key stands where Ctrl does elsewhere.
// userAgentData is Chromium's alone, hence the older platform after it.
export const ON_MAC = /mac/i.test(/** @type {any} */ (navigator).userAgentData?.platform ?? navigator.platform);

// key: the event's key, letters in lower case, or code: the key's place on
// the keyboard (for Shift with a digit, whose key differs by layout);
// command: Ctrl, or ⌘ on macOS; shift: with command or code, Shift held too;
// repeats: whether holding the key down goes on acting; shown: null keeps a
// row out of the list, where the row before stands for it.
const SHORTCUTS = [
  { key: '?', shown: '?', does: 'Show or hide this list', run: toggleShortcutList },
  { key: 'Escape', shown: 'Esc', does: 'Hide this list', run: () => showShortcutList(false) }
];

// Rows go in the order they are added, before the list's own two.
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
  const heading = document.createElement('h2');
  heading.textContent = 'Keyboard shortcuts';
  const close = document.createElement('button');
  close.type = 'button';
  close.textContent = 'Close';
  close.addEventListener('click', () => showShortcutList(false));
  const table = document.createElement('table');
  for (const { shown, does } of SHORTCUTS.filter((shortcut) => shortcut.shown !== null)) {
    const row = table.insertRow();
    const key = document.createElement('kbd');
    key.textContent = shown;
    row.insertCell().appendChild(key);
    row.insertCell().textContent = does;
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
      /** @type {HTMLElement} */ (document.activeElement).blur();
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
  if (typingIn(target)) {
    return;
  }
  // A focused button (or file picker) acts on Space by itself.
  if (shortcut.key === ' ' && target.closest('button, input')) {
    return;
  }
  event.preventDefault();
  shortcut.run();
});
