// Layers that live outside the page flow, kept in sight while the stage is
// full screen: they move into the stage and go back to their place after.
import { stage } from './stage.js';

const fullscreenDocked = [];

// element stays where it is until the stage goes full screen.
export function keepInFullscreen(element) {
  fullscreenDocked.push({ element, home: null, next: null });
}

document.addEventListener('fullscreenchange', () => {
  const inStage = document.fullscreenElement === stage;
  for (const docked of fullscreenDocked) {
    if (inStage && !docked.home) {
      docked.home = docked.element.parentNode;
      docked.next = docked.element.nextSibling;
      stage.appendChild(docked.element);
    } else if (!inStage && docked.home) {
      // The neighbour it had may have gone meanwhile.
      docked.home.insertBefore(docked.element, docked.next?.parentNode === docked.home ? docked.next : null);
      docked.home = null;
    }
    docked.element.classList.toggle('in-fullscreen', inStage);
  }
});
