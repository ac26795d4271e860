// The full-screen prompt: with the `fullscreen` key in the address, the first
// click or key press takes the stage full screen, as browsers allow only then.
import { query, stage } from '../core/stage.js';
import { showStageFullscreen } from './player.js';

const FULLSCREEN_PROMPT = 'Click or press a key for full screen';
// A window that fills the screen already (an app window started so) needs no prompt.
const windowFullscreen = matchMedia('(display-mode: fullscreen)');

function fullscreenAlready() {
  return document.fullscreenElement !== null || windowFullscreen.matches;
}

// Modifiers and browser shortcuts are no request, and Esc gives no leave to go full screen.
function asksForFullscreen(event) {
  return event.type === 'click' || !(event.key === 'Escape' || ['Shift', 'Control', 'Alt', 'Meta'].includes(event.key)
    || event.ctrlKey || event.metaKey || event.altKey);
}

function offerFullscreen() {
  const prompt = document.createElement('div');
  prompt.id = 'fsprompt';
  prompt.setAttribute('role', 'status');
  prompt.textContent = FULLSCREEN_PROMPT;
  const showPrompt = () => {
    prompt.hidden = fullscreenAlready();
  };
  // The gesture is the prompt's alone: it must not also play, draw or press a button.
  const takeGesture = (event) => {
    // An embedded player may have taken the stage, prompt and all.
    if (prompt.hidden || !prompt.isConnected || !asksForFullscreen(event)) {
      return;
    }
    event.preventDefault();
    event.stopImmediatePropagation();
    window.removeEventListener('click', takeGesture, true);
    window.removeEventListener('keydown', takeGesture, true);
    document.removeEventListener('fullscreenchange', showPrompt);
    windowFullscreen.removeEventListener('change', showPrompt);
    prompt.remove();
    showStageFullscreen();
  };
  window.addEventListener('click', takeGesture, true);
  window.addEventListener('keydown', takeGesture, true);
  document.addEventListener('fullscreenchange', showPrompt);
  windowFullscreen.addEventListener('change', showPrompt);
  showPrompt();
  stage.appendChild(prompt);
}

if (query.has('fullscreen') && document.fullscreenEnabled) {
  offerFullscreen();
}
