// A button that says what it does to a reader and to a pointer alike: its
// label is both its accessible name and its tip.
/**
 * @param {string} text
 * @param {string} label
 * @param {(event: MouseEvent) => void} run
 */
export function labelledButton(text, label, run) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = text;
  button.title = label;
  button.setAttribute('aria-label', label);
  button.addEventListener('click', run);
  return button;
}
