// Layers that live outside the page flow, kept in sight while the stage is
// full screen: they move into the stage and go back to their place after.
import { stage } from './stage.js';

const fullscreenDocked = [];

// Moved only when it must: a move between a press and its release loses the
// click, and the focus, which goes back where it was.
function dock(docked, inStage) {
  const focused = docked.element.contains(document.activeElement) ? /** @type {HTMLElement} */ (document.activeElement) : null;
  if (inStage && !docked.home) {
    docked.home = docked.element.parentNode;
    docked.next = docked.element.nextSibling;
    stage.insertBefore(docked.element, docked.before?.parentNode === stage ? docked.before : null);
  } else if (!inStage && docked.home) {
    // The neighbour it had may have gone meanwhile.
    docked.home.insertBefore(docked.element, docked.next?.parentNode === docked.home ? docked.next : null);
    docked.home = null;
  }
  docked.element.classList.toggle('in-fullscreen', inStage);
  if (focused && document.activeElement !== focused) {
    focused.focus();
  }
}

// element stays where it is until the stage goes full screen (at once if it
// is already); there it goes last in the stage, or before `before`.
/**
 * @param {HTMLElement} element
 * @param {{ before?: Element }} [options]
 */
export function keepInFullscreen(element, { before = null } = {}) {
  const docked = { element, before, home: null, next: null };
  fullscreenDocked.push(docked);
  if (document.fullscreenElement === stage) {
    dock(docked, true);
  }
}

document.addEventListener('fullscreenchange', () => {
  const inStage = document.fullscreenElement === stage;
  for (const docked of fullscreenDocked) {
    dock(docked, inStage);
  }
});
