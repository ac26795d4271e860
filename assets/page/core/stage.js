// Shared state of the page: the video, the stage, the note line, the page's
// query and the current source, announced to the others as `sourcechange`.
import { sourceBase } from './file-names.js';

export const DEMO_CLIP = 'https://interactive-examples.mdn.mozilla.net/media/cc0-videos/flower.mp4';
const DEMO_NAME = 'MDN Flower CC0';
export const SOURCE_FAILED = 'This source could not be loaded or played.';

export const query = new URLSearchParams(location.search);
export const v = /** @type {HTMLVideoElement} */ (document.getElementById('v'));
export const stage = document.getElementById('stage');
const noteText = document.getElementById('note');
// What the page says there reaches screen readers too, without taking over.
noteText.setAttribute('role', 'status');

// False while an embedded player has taken the stage's place.
export function videoOnStage() {
  return stage.contains(v);
}

export function note(text) {
  noteText.textContent = text;
}

// Whether the note still says text, nothing having been said since.
export function noteSays(text) {
  return noteText.textContent === text;
}

// What plays now: kind is 'demo', 'address', 'file' or 'embed'; name is what
// the user knows it by; key tells one source from another.
let currentSource = { kind: 'demo', name: DEMO_NAME, key: 'demo' };

export function playingSource() {
  return currentSource;
}

// The playing source's name in the files made of it.
export function sourceFileName() {
  return sourceBase(currentSource, DEMO_CLIP);
}

// Called by whoever has just put a new source in place; the detail is the source.
export function announceSource(source) {
  currentSource = source;
  v.dispatchEvent(new CustomEvent('sourcechange', { detail: source }));
}

// True while a source the user chose has been asked to play and has not yet
// answered with anything of itself.
export function awaitingSource() {
  const chosen = currentSource.kind === 'address' || currentSource.kind === 'file';
  return chosen && !v.paused && !v.error && v.readyState === v.HAVE_NOTHING;
}

// A start overtaken by a newer source (AbortError) is no failure; a source
// that fails says so by its error event, which the sources' owner hears;
// anything else the user should hear about.
export function start() {
  v.play().catch((error) => {
    if (error.name === 'AbortError' || error.name === 'NotSupportedError') {
      return;
    }
    note(error.name === 'NotAllowedError' ? 'The browser refused to start playback.' : SOURCE_FAILED);
  });
}
