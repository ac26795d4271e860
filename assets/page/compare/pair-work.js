// The compared pair kept with the first source's work: saved as it changes,
// and on the work's loading the second video, its drawings, the view and the sync put
// back once both videos are there again (a local file picked again).
import { addWorkPart, workChanged } from '../analysis/work.js';
import { v } from '../core/stage.js';
import {
  compareBar, compareOpen, compareView, comparedSource, loadSecondAddress, openCompare, second, setLayout,
  setMirrored, setOpacity, setSwapped, setWipe,
} from './compare.js';
import { pairCaptureRates, pairSides, restoreSync } from './sync.js';
import { PAIR_VERSION, pairProblem, secondAddress } from './pair-record.js';
import { replaceSecondDrawings, secondDrawings } from './pair-drawings.js';

/** @typedef {import('./pair-record.js').SavedPair} SavedPair */

// A saved pair whose second video is still to come (loading, or a file to
// pick again): its source, rates and sync are kept as saved meanwhile.
/** @type {SavedPair | null} */
let awaited = null;

const status = document.createElement('span');
status.className = 'compare-awaited';
status.setAttribute('role', 'status');
status.hidden = true;
compareBar.querySelector('.compare-row').after(status);

function say(text) {
  status.textContent = text;
  status.hidden = !text;
}

/** @returns {SavedPair | null} */
function savePair() {
  const source = awaited?.second ?? comparedSource();
  if (!compareOpen() || !source) {
    return null;
  }
  return {
    version: PAIR_VERSION,
    second: { kind: /** @type {any} */ (source.kind), name: source.name, key: source.key },
    ...compareView(),
    captureRates: awaited?.captureRates ?? pairCaptureRates(),
    sync: awaited ? awaited.sync : pairSides(),
    drawings: awaited ? awaited.drawings ?? [] : secondDrawings()
  };
}

/** @param {SavedPair | null | undefined} value */
function loadPair(value) {
  awaited = null;
  say('');
  if (!value) {
    return;
  }
  openCompare();
  if (!compareOpen()) {
    return;
  }
  setLayout(value.layout);
  setSwapped(value.swapped);
  setMirrored('first', value.mirrored.first);
  setMirrored('second', value.mirrored.second);
  setOpacity(value.opacity);
  setWipe(value.wipe);
  if (comparedSource()?.key === value.second.key) {
    arrived(value);
    return;
  }
  awaited = value;
  const address = secondAddress(value.second);
  if (address) {
    loadSecondAddress(address);
  } else {
    say('Pick the file ' + value.second.name + ' again with the file button above to compare it as it was saved.');
  }
}

// Both videos' lengths known, the sync goes back as it was.
function arrived(value) {
  const waiting = [v, second].filter((video) => !(video.readyState >= 1));
  if (waiting.length) {
    const again = () => {
      if (awaited === value && [v, second].every((video) => video.readyState >= 1)) {
        arrived(value);
      }
    };
    awaited = value;
    for (const video of waiting) {
      video.addEventListener('loadedmetadata', again, { once: true });
    }
    return;
  }
  awaited = null;
  replaceSecondDrawings(value.drawings ?? []);
  restoreSync(value.sync, value.captureRates);
}

document.addEventListener('comparechange', (event) => {
  const { changed, value } = /** @type {CustomEvent} */ (event).detail;
  if (awaited && (changed === 'source' || changed === 'open')) {
    const pending = awaited;
    awaited = null;
    say('');
    if (changed === 'source' && value.key === pending.second.key) {
      arrived(pending);
    }
  }
  workChanged('pair');
});
document.addEventListener('comparesync', () => workChanged('pair'));
document.addEventListener('comparedrawingschange', () => workChanged('pair'));

addWorkPart('pair', {
  save: savePair,
  load: loadPair,
  check: pairProblem,
  // A pair open here stays; else the incoming one is taken.
  merge: (current, incoming) => current ?? incoming
});


