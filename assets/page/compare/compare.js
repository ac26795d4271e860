// The compare view: a second video on the stage beside the first, its
// source and name, the layout, swap, mirrors, overlay opacity and the wipe.
// Its state is set here and announced as `comparechange` on document:
// { changed: 'open' | 'source' | 'layout' | 'swap' | 'mirror' | 'opacity' | 'wipe', value }.
import { note, playingSource, stage, v, videoOnStage } from '../core/stage.js';
import { addressName } from '../core/file-names.js';
import { labelledButton } from '../core/button.js';
import { ON_MAC, addShortcuts } from '../core/shortcuts.js';
import { pictureFit } from '../player/picture-fit.js';
import { learnFrameLength } from '../player/frame-length.js';

export const LAYOUTS = [
  { name: 'side', shown: 'Side by side' },
  { name: 'stacked', shown: 'Stacked' },
  { name: 'overlay', shown: 'Overlay' },
  { name: 'wipe', shown: 'Wipe' }
];
// A video-service link cannot be read or stepped, so it cannot be compared.
const EMBED_LINK = /(?:v=|youtu\.be\/|embed\/)[A-Za-z0-9_-]{11}/;
// The wipe divider moves this far (of the picture's width) a key press, ten times with Shift.
const WIPE_STEP = 0.02;

export const second = document.createElement('video');
second.className = 'compare-second compare-part';
second.muted = true;
second.playsInline = true;
second.controls = true;
second.preload = 'auto';
second.setAttribute('aria-label', 'Second video');
second.addEventListener('error', () => {
  if (second.getAttribute('src')) {
    note('The second video could not be loaded or played.');
  }
});
learnFrameLength(second);
learnFrameLength(v);

let open = false;
/** @type {'side' | 'stacked' | 'overlay' | 'wipe'} */
let layout = 'side';
let swapped = false;
const mirrored = { first: false, second: false };
let opacity = 0.5;
// Where the divider stands, as a fraction of the picture's width from its left.
let wipe = 0.5;
/** @type {{ kind: string, name: string, key: string } | null} */
let secondSource = null;
let secondFileUrl = null;

export function compareOpen() {
  return open;
}

export function compareLayout() {
  return layout;
}

export function comparedSource() {
  return secondSource;
}

// How the pair is shown, for keeping it with the work.
export function compareView() {
  return { layout, swapped, mirrored: { ...mirrored }, opacity, wipe };
}

function announce(changed, value) {
  document.dispatchEvent(new CustomEvent('comparechange', { detail: { changed, value } }));
}

function element(tag, className, text = '') {
  const made = document.createElement(tag);
  made.className = className + ' compare-part';
  made.textContent = text;
  return made;
}

// The names on each picture, the wipe's divider and the bar beneath, made once.
const firstName = element('span', 'compare-name first');
const secondName = element('span', 'compare-name second');
const divider = element('div', 'compare-wipe');
divider.tabIndex = 0;
divider.setAttribute('role', 'slider');
divider.setAttribute('aria-label', 'Wipe divider');
divider.setAttribute('aria-valuemin', '0');
divider.setAttribute('aria-valuemax', '100');
export const compareBar = element('div', 'compare-bar');
compareBar.setAttribute('role', 'group');
compareBar.setAttribute('aria-label', 'Compare');
const parts = [second, firstName, secondName, divider, compareBar];

const viewRow = element('div', 'compare-row');
const addressField = document.createElement('input');
addressField.type = 'text';
addressField.placeholder = 'Second clip: MP4/WebM URL';
addressField.setAttribute('aria-label', 'Second clip address');
const fileField = document.createElement('input');
fileField.type = 'file';
fileField.accept = 'video/*';
fileField.setAttribute('aria-label', 'Second local video file');
const layoutChoice = document.createElement('select');
layoutChoice.setAttribute('aria-label', 'Layout');
LAYOUTS.forEach(({ name, shown }) => layoutChoice.add(new Option(shown, name)));
layoutChoice.addEventListener('change', () => setLayout(/** @type {any} */ (layoutChoice.value)));
const opacityLabel = document.createElement('label');
opacityLabel.textContent = 'Opacity ';
const opacitySlider = document.createElement('input');
opacitySlider.type = 'range';
opacitySlider.min = '0';
opacitySlider.max = '1';
opacitySlider.step = '0.05';
opacitySlider.addEventListener('input', () => setOpacity(Number(opacitySlider.value)));
opacityLabel.appendChild(opacitySlider);
const swapButton = labelledButton('⇄ Swap', 'Swap the two videos', toggleSwap);
const mirrorFirst = labelledButton('⇋ A', 'Mirror the first video', () => toggleMirror('first'));
const mirrorSecond = labelledButton('⇋ B', 'Mirror the second video', () => toggleMirror('second'));
viewRow.append(addressField, labelledButton('Load', 'Load the second clip', loadAddress), fileField, layoutChoice, opacityLabel,
  swapButton, mirrorFirst, mirrorSecond, labelledButton('✕ Close', 'Close the compare view', closeCompare));
compareBar.appendChild(viewRow);
addressField.addEventListener('keydown', (event) => {
  if (event.key === 'Enter') {
    loadAddress();
  }
});

function showNames() {
  firstName.textContent = 'A · ' + playingSource().name;
  secondName.textContent = 'B · ' + (secondSource?.name ?? 'no video yet');
}
v.addEventListener('sourcechange', () => {
  if (!open) {
    return;
  }
  if (!videoOnStage()) {
    closeCompare();
  } else {
    showNames();
  }
});

// What the stage shows follows the state: called after each change.
function showView() {
  stage.classList.toggle('compare', open);
  stage.classList.toggle('swapped', open && swapped);
  if (open) {
    stage.dataset.layout = layout;
    stage.style.setProperty('--compare-opacity', String(opacity));
    stage.style.setProperty('--compare-wipe', wipe * 100 + '%');
  } else {
    delete stage.dataset.layout;
    stage.style.removeProperty('--compare-opacity');
    stage.style.removeProperty('--compare-wipe');
    if (!stage.getAttribute('style')) {
      stage.removeAttribute('style');
    }
  }
  v.classList.toggle('mirrored', open && mirrored.first);
  second.classList.toggle('mirrored', mirrored.second);
  second.classList.toggle('whole', pictureFit() === 'whole');
  layoutChoice.value = layout;
  opacitySlider.value = String(opacity);
  opacityLabel.hidden = layout !== 'overlay';
  swapButton.setAttribute('aria-pressed', String(swapped));
  mirrorFirst.setAttribute('aria-pressed', String(mirrored.first));
  mirrorSecond.setAttribute('aria-pressed', String(mirrored.second));
  divider.setAttribute('aria-valuenow', String(Math.round(wipe * 100)));
  divider.setAttribute('aria-valuetext', Math.round(wipe * 100) + '% of the first video');
}
document.addEventListener('picturefitchange', showView);

export function openCompare() {
  if (open) {
    return;
  }
  if (!videoOnStage()) {
    note('Compare needs a clip or a file on the stage, not an embedded player.');
    return;
  }
  open = true;
  for (const part of parts) {
    part.hidden = false;
  }
  v.after(second);
  stage.append(firstName, secondName, divider, compareBar);
  showNames();
  showView();
  addressField.focus();
  announce('open', true);
}

// The stage goes back to the single view as it was; the second source is let go.
export function closeCompare() {
  if (!open) {
    return;
  }
  open = false;
  // Hidden as well: an embed keeps the stage's children to put back later.
  for (const part of parts) {
    part.hidden = true;
    part.remove();
  }
  second.pause();
  second.removeAttribute('src');
  second.load();
  releaseFile();
  // Else the same file chosen next time would be no change.
  fileField.value = '';
  secondSource = null;
  if (compareBar.contains(document.activeElement)) {
    /** @type {HTMLElement} */ (document.activeElement).blur();
  }
  showView();
  announce('open', false);
}

export function toggleCompare() {
  if (open) {
    closeCompare();
  } else {
    openCompare();
  }
}

function releaseFile() {
  if (secondFileUrl) {
    URL.revokeObjectURL(secondFileUrl);
    secondFileUrl = null;
  }
}

function showSecond(src, source) {
  const previous = secondFileUrl;
  second.src = src;
  if (previous && previous !== src) {
    URL.revokeObjectURL(previous);
  }
  secondSource = source;
  showNames();
  announce('source', source);
}

function loadAddress() {
  loadSecondAddress(addressField.value.trim());
}

/** @param {string} text a clip's address */
export function loadSecondAddress(text) {
  if (!text) {
    return;
  }
  if (EMBED_LINK.test(text)) {
    note('An embedded player cannot be compared: load a clip or a file as the second video.');
    return;
  }
  fileField.value = '';
  addressField.value = text;
  const previous = secondFileUrl;
  secondFileUrl = null;
  showSecond(text, { kind: 'address', name: addressName(text), key: 'address:' + text });
  if (previous) {
    URL.revokeObjectURL(previous);
  }
}

fileField.addEventListener('change', () => {
  const file = fileField.files[0];
  if (!file) {
    return;
  }
  const previous = secondFileUrl;
  secondFileUrl = URL.createObjectURL(file);
  showSecond(secondFileUrl, { kind: 'file', name: file.name, key: 'file:' + file.name + ':' + file.size });
  if (previous) {
    URL.revokeObjectURL(previous);
  }
});

/** @param {'side' | 'stacked' | 'overlay' | 'wipe'} next */
export function setLayout(next) {
  if (!LAYOUTS.some(({ name }) => name === next)) {
    return;
  }
  layout = next;
  showView();
  announce('layout', layout);
}

export function toggleSwap() {
  setSwapped(!swapped);
}

/** @param {boolean} value */
export function setSwapped(value) {
  swapped = value;
  showView();
  announce('swap', swapped);
}

/** @param {'first' | 'second'} which */
export function toggleMirror(which) {
  setMirrored(which, !mirrored[which]);
}

/** @param {'first' | 'second'} which @param {boolean} value */
export function setMirrored(which, value) {
  mirrored[which] = value;
  showView();
  announce('mirror', { ...mirrored });
}

/** @param {number} value from 0 to 1 */
export function setOpacity(value) {
  opacity = Math.min(1, Math.max(0, value));
  showView();
  announce('opacity', opacity);
}

/** @param {number} value from 0 to 1 */
export function setWipe(value) {
  wipe = Math.min(1, Math.max(0, value));
  showView();
  announce('wipe', wipe);
}

// The divider follows the pointer that holds it, over the picture's box.
function wipeTo(event) {
  const box = (swapped ? second : v).getBoundingClientRect();
  setWipe((event.clientX - box.left) / box.width);
}
divider.addEventListener('pointerdown', (event) => {
  divider.setPointerCapture(event.pointerId);
  divider.focus();
  event.preventDefault();
});
divider.addEventListener('pointermove', (event) => {
  if (divider.hasPointerCapture(event.pointerId)) {
    wipeTo(event);
  }
});
const WIPE_KEYS = {
  ArrowLeft: (step) => wipe - step,
  ArrowDown: (step) => wipe - step,
  ArrowRight: (step) => wipe + step,
  ArrowUp: (step) => wipe + step,
  Home: () => 0,
  End: () => 1
};
// Its keys are its own, not the player's (the arrows seek elsewhere).
divider.addEventListener('keydown', (event) => {
  const move = WIPE_KEYS[event.key];
  if (move) {
    setWipe(move(event.shiftKey ? WIPE_STEP * 10 : WIPE_STEP));
    event.preventDefault();
    event.stopPropagation();
  }
});

// The way in: a button on the stage's lower right corner, shown while the
// pointer is over the stage or the button; outside the page flow, and made
// on first use, so the page holds nothing more until then.
let compareButton = null;
// A chord, as the plain letters left are the analyst's own for codes and labels.
const COMPARE_KEY = (ON_MAC ? '⌥' : 'Alt+') + 'C';

function placeCompareButton(shown) {
  if (!compareButton) {
    compareButton = document.createElement('button');
    compareButton.type = 'button';
    compareButton.id = 'compare-open';
    compareButton.textContent = '⧉ Compare';
    compareButton.title = 'Compare with a second video (' + COMPARE_KEY + ')';
    compareButton.addEventListener('click', toggleCompare);
    compareButton.addEventListener('pointerleave', (event) => placeCompareButton(stage.contains(/** @type {Node} */ (event.relatedTarget))));
    document.body.appendChild(compareButton);
  }
  if (shown) {
    const box = stage.getBoundingClientRect();
    compareButton.style.top = box.bottom + window.scrollY + 'px';
    compareButton.style.left = box.right + window.scrollX + 'px';
  }
  compareButton.classList.toggle('shown', shown && !open);
}
stage.addEventListener('pointerenter', () => placeCompareButton(true));
stage.addEventListener('pointerleave', (event) => placeCompareButton(event.relatedTarget === compareButton));
document.addEventListener('comparechange', () => {
  if (compareButton) {
    placeCompareButton(compareButton.classList.contains('shown'));
  }
});

addShortcuts([
  { code: 'KeyC', alt: true, shown: COMPARE_KEY, does: 'Compare with a second video / back to one', run: toggleCompare }
]);
