// How the picture sits on the stage: filling it (cut to its shape) or whole
// (letterboxed); the choice is remembered, apart for the page and full screen.
// Set here, announced as `picturefitchange` on document.
import { stage, v } from '../core/stage.js';

const FIT_STORE = 'orbalix-sports.picture-fit';
// Narrower than this, filling a tall stage shows under half the frame's width.
const narrow = matchMedia('(width < 700px)');

/** @typedef {'fill' | 'whole'} PictureFit */

// The user's choices, by where they were made; none: the default there.
/** @type {{ page?: PictureFit, fullscreen?: PictureFit }} */
let chosen = {};
try {
  const stored = JSON.parse(localStorage.getItem(FIT_STORE));
  for (const place of ['page', 'fullscreen']) {
    if (stored?.[place] === 'fill' || stored?.[place] === 'whole') {
      chosen[place] = stored[place];
    }
  }
} catch {
  // An unreadable choice is none.
}

function place() {
  return document.fullscreenElement === stage ? 'fullscreen' : 'page';
}

/** @type {PictureFit} */
let fit = 'fill';

/** @returns {PictureFit} */
export function pictureFit() {
  return fit;
}

// Whether the analysis workspace is open, where the stage is wide and low.
let inWorkspace = false;

// Whole in full screen, in a narrow window and in the analysis workspace,
// unless the user chose there.
function showFit() {
  const here = place();
  const next = chosen[here] ?? (here === 'fullscreen' || narrow.matches || inWorkspace ? 'whole' : 'fill');
  if (next !== fit) {
    fit = next;
    v.classList.toggle('whole', fit === 'whole');
    document.dispatchEvent(new CustomEvent('picturefitchange', { detail: fit }));
  }
}

/** @param {PictureFit} value */
export function setPictureFit(value) {
  chosen = { ...chosen, [place()]: value };
  try {
    localStorage.setItem(FIT_STORE, JSON.stringify(chosen));
  } catch {
    // Not kept, the choice still holds until the page goes.
  }
  showFit();
}

export function togglePictureFit() {
  setPictureFit(fit === 'whole' ? 'fill' : 'whole');
}

narrow.addEventListener('change', showFit);
document.addEventListener('workspacechange', (event) => {
  inWorkspace = /** @type {CustomEvent} */ (event).detail;
  showFit();
});
document.addEventListener('fullscreenchange', showFit);
showFit();
