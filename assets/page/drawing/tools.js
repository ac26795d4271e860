// The drawing tool strip laid over the stage's top edge (shown while the
// pointer or the focus is there, or while a finger draws) and the keys for
// drawing mode, the tools, colour and width.
import { stage } from '../core/stage.js';
import { COLOURS, TOOLS, WIDTHS } from './shapes.js';
import { canvas, drawingModeOn, setDrawingMode } from './telestrator.js';
import { HOLDS, drawingHold, drawingPen, setColour, setHold, setPauses, setTool, setWidth } from './pen.js';
import { pressPanelButton } from '../player/replay.js';
import { addShortcuts } from '../core/shortcuts.js';
import { labelledButton } from '../core/button.js';
import { keepInFullscreen } from '../core/fullscreen-dock.js';
import { CLIP_RANGES, cancelClip, clipRange, exportClip, setClipRange } from './clip-export.js';
import { pictureFit, togglePictureFit } from '../player/picture-fit.js';

function stripButton(toolStrip, text, label, run) {
  const button = labelledButton(text, label, run);
  toolStrip.appendChild(button);
  return button;
}

function stripChoice(toolStrip, label, options, choose) {
  const select = document.createElement('select');
  select.title = label;
  select.setAttribute('aria-label', label);
  options.forEach(([value, text]) => select.add(new Option(text, value)));
  select.addEventListener('change', () => choose(select.value));
  toolStrip.appendChild(select);
  return select;
}

// Choosing a tool means drawing with it.
function chooseTool(name) {
  setTool(name);
  setDrawingMode(true);
}

function nextColour() {
  const i = COLOURS.findIndex(({ value }) => value === drawingPen.colour);
  setColour(COLOURS[(i + 1) % COLOURS.length].value);
}

function toggleWidth() {
  setWidth(drawingPen.width === WIDTHS[0].value ? WIDTHS[1].value : WIDTHS[0].value);
}

// Made on first use, so the page holds nothing more until then.
let toolStrip = null;
let stripParts = null;

function makeToolStrip() {
  const strip = document.createElement('section');
  strip.id = 'drawtools';
  strip.setAttribute('aria-label', 'Drawing tools');
  const parts = {};
  parts.foldButton = stripButton(strip, '', '', () => foldStrip(!stripFolded));
  parts.foldButton.className = 'fold';
  parts.toolButtons = TOOLS.map((tool) => stripButton(strip, tool.symbol, tool.shown + ' (' + tool.key.toUpperCase() + ')', () => chooseTool(tool.name)));
  parts.colourButtons = COLOURS.map(({ name, value }) => {
    const button = stripButton(strip, '', name[0].toUpperCase() + name.slice(1), () => setColour(value));
    button.className = 'swatch';
    button.style.background = value;
    return button;
  });
  parts.widthButton = stripButton(strip, '▬', 'Thick line (W)', toggleWidth);
  parts.holdChoice = stripChoice(strip, 'How long a drawing shows', HOLDS.map((seconds) => [String(seconds), seconds === null ? 'until cleared' : seconds + ' s']), (value) => setHold(value === 'null' ? null : Number(value)));
  const pauseBox = document.createElement('label');
  pauseBox.innerHTML = '<input type="checkbox"> pause';
  pauseBox.title = 'Pause at each drawing for its hold';
  parts.pauseCheck = /** @type {HTMLInputElement} */ (pauseBox.firstChild);
  parts.pauseCheck.addEventListener('change', () => setPauses(parts.pauseCheck.checked));
  strip.appendChild(pauseBox);
  parts.rangeChoice = stripChoice(strip, 'Clip of', CLIP_RANGES.map(({ name, shown }) => [name, shown]), setClipRange);
  parts.rangeChoice.value = clipRange();
  stripButton(strip, '● Clip', 'Export a clip with the drawings (E)', exportClip);
  parts.fitButton = stripButton(strip, '⛶', 'Whole picture (V)', togglePictureFit);
  // How far the clip has got, and its Cancel, while it is made.
  parts.progress = document.createElement('span');
  parts.progress.className = 'clip-progress';
  parts.progress.hidden = true;
  const bar = document.createElement('progress');
  bar.max = 1;
  bar.setAttribute('aria-label', 'Clip export');
  const cancel = document.createElement('button');
  cancel.type = 'button';
  cancel.textContent = 'Cancel';
  cancel.addEventListener('click', cancelClip);
  parts.progress.append(bar, cancel);
  parts.progressBar = bar;
  strip.appendChild(parts.progress);
  return { strip, parts };
}

// How the strip shows each setting of the pen.
const SHOW_SETTING = {
  tool: ({ toolButtons }) => TOOLS.forEach((tool, i) => toolButtons[i].setAttribute('aria-pressed', String(tool.name === drawingPen.tool))),
  colour: ({ colourButtons }) => COLOURS.forEach(({ value }, i) => colourButtons[i].setAttribute('aria-pressed', String(value === drawingPen.colour))),
  width: ({ widthButton }) => widthButton.setAttribute('aria-pressed', String(drawingPen.width === WIDTHS[1].value)),
  hold: ({ holdChoice }) => {
    holdChoice.value = String(drawingHold.seconds);
  },
  pauses: ({ pauseCheck }) => {
    pauseCheck.checked = drawingHold.pauses;
  },
  fit: ({ fitButton }) => fitButton.setAttribute('aria-pressed', String(pictureFit() === 'whole')),
  fold: ({ foldButton }) => {
    foldButton.hidden = !touching;
    foldButton.textContent = stripFolded ? '▾ Tools' : '▴';
    foldButton.title = stripFolded ? 'Show the drawing tools' : 'Fold the drawing tools';
    foldButton.setAttribute('aria-label', foldButton.title);
    foldButton.setAttribute('aria-expanded', String(!stripFolded));
    toolStrip.classList.toggle('folded', stripFolded);
  }
};

// The strip shows what the pen will do and what the source's work says:
// the setting changed, or all of them.
function showPen(changed = null) {
  if (!stripParts) {
    return;
  }
  for (const [setting, show] of Object.entries(SHOW_SETTING)) {
    if (changed === null || changed === setting) {
      show(stripParts);
    }
  }
}
document.addEventListener('penchange', (event) => showPen(/** @type {CustomEvent} */ (event).detail.changed));
document.addEventListener('picturefitchange', () => showPen('fit'));

// Outside the stage, whose children stay as they are, but over its top edge
// and never wider than it, so it widens no page, shown or not; inside it
// while it is full screen (the dock moves it), where nothing else would show.
function placeToolStrip() {
  if (!toolStrip) {
    return;
  }
  if (document.fullscreenElement === stage) {
    toolStrip.style.top = '';
    toolStrip.style.left = '';
    toolStrip.style.maxWidth = '';
    return;
  }
  const box = stage.getBoundingClientRect();
  toolStrip.style.top = box.top + window.scrollY + 'px';
  toolStrip.style.left = box.left + window.scrollX + box.width / 2 + 'px';
  toolStrip.style.maxWidth = Math.max(0, box.width - 2 * STRIP_MARGIN_PX) + 'px';
}
document.addEventListener('fullscreenchange', placeToolStrip);
new ResizeObserver(placeToolStrip).observe(stage);

// What keeps the strip shown: the pointer over the stage or the strip, or a
// key that changed the pen a moment ago.
const stripHolders = new Set();
// The strip's room on either side of it within the stage.
const STRIP_MARGIN_PX = 8;
const STRIP_FLASH_MS = 2000;
let stripFlash = null;

function holdStrip(holder, on) {
  if (!toolStrip) {
    ({ strip: toolStrip, parts: stripParts } = makeToolStrip());
    document.body.appendChild(toolStrip);
    keepInFullscreen(toolStrip, { before: canvas });
    toolStrip.addEventListener('pointerenter', () => holdStrip(toolStrip, true));
    toolStrip.addEventListener('pointerleave', () => holdStrip(toolStrip, false));
    toolStrip.addEventListener('focusin', placeToolStrip);
    showPen();
  }
  if (on) {
    stripHolders.add(holder);
    placeToolStrip();
  } else {
    stripHolders.delete(holder);
  }
  toolStrip.classList.toggle('shown', stripHolders.size > 0);
}
stage.addEventListener('pointerenter', () => holdStrip(stage, true));
stage.addEventListener('pointerleave', () => holdStrip(stage, false));

// A finger cannot hover: while touch is in use (the last pointer pressed, or
// a touch screen without a mouse at load) and drawing mode is on, the strip
// stays open, folded to its one button on request.
let touching = matchMedia('(hover: none) and (pointer: coarse)').matches;
let stripFolded = false;

function followTouch() {
  const open = touching && drawingModeOn();
  if (open || toolStrip) {
    holdStrip('touch', open);
    showPen('fold');
  }
}

function foldStrip(folded) {
  stripFolded = folded;
  showPen('fold');
}

document.addEventListener('pointerdown', (event) => {
  if ((event.pointerType === 'touch') !== touching) {
    touching = !touching;
    followTouch();
  }
}, true);
document.addEventListener('drawingmodechange', followTouch);
followTouch();

function flashStrip() {
  holdStrip('key', true);
  clearTimeout(stripFlash);
  stripFlash = setTimeout(() => holdStrip('key', false), STRIP_FLASH_MS);
}

document.addEventListener('clipprogress', (event) => {
  const { detail } = /** @type {CustomEvent} */ (event);
  holdStrip('clip', Boolean(detail));
  stripParts.progress.hidden = !detail;
  if (detail) {
    stripParts.progressBar.value = detail.done;
    stripParts.progressBar.title = detail.name;
  }
});

// A key that changes the pen shows the strip a moment, to show the change.
const withStrip = (run) => () => {
  run();
  flashStrip();
};

addShortcuts([
  { key: 'd', shown: 'D', does: 'Drawing mode on / off', run: () => pressPanelButton('draw') },
  ...TOOLS.map((tool) => ({ key: tool.key, shown: tool.key.toUpperCase(), does: tool.shown + ' tool', run: withStrip(() => chooseTool(tool.name)) })),
  { key: 'x', shown: 'X', does: 'Next drawing colour', run: withStrip(nextColour) },
  { key: 'w', shown: 'W', does: 'Thin / thick line', run: withStrip(toggleWidth) },
  { key: 'e', shown: 'E', does: 'Export a clip with the drawings, of the range chosen on the drawing strip', run: exportClip }
]);
