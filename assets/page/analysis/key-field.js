// The key field of the code and label editors: a button that takes the next
// key pressed on it, by its place on the keyboard, shown as the layout prints it.
import { note } from '../core/stage.js';
import { keyLabel } from '../core/shortcuts.js';

const WAITING = 'press a key…';
const MODIFIERS = ['Shift', 'Control', 'Alt', 'Meta'];

/**
 * Backspace or Delete leaves the item to its button alone; Escape keeps the key.
 * @param {{ key: string, none: string, className: string, label: string,
 *   fault: (place: string) => string | null, assign: (place: string) => void }} field
 *   fault: why a key may not be assigned, or null
 */
export function keyField({ key, none, className, label, fault, assign }) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = className;
  const show = () => {
    button.textContent = key ? keyLabel(key) : none;
  };
  show();
  button.setAttribute('aria-label', label);
  button.addEventListener('click', () => {
    button.textContent = WAITING;
    // Keys come to the focus, which a click inside a label may leave elsewhere.
    button.focus();
  });
  button.addEventListener('blur', show);
  button.addEventListener('keydown', (event) => {
    if (button.textContent !== WAITING || MODIFIERS.includes(event.key)) {
      return;
    }
    // The key is the field's: neither the player nor the page acts on it.
    event.preventDefault();
    event.stopPropagation();
    if (event.key === 'Escape') {
      show();
      return;
    }
    const place = event.key === 'Backspace' || event.key === 'Delete' ? '' : event.code.replace(/^Numpad/, 'Digit');
    const refused = place ? fault(place) : null;
    if (refused) {
      note('The key was not assigned: ' + refused + '.');
      show();
      return;
    }
    key = place;
    assign(place);
    show();
  });
  return button;
}
