// A playlist as one video file: the source decoded frame by frame, drawings burned
// in, title cards between, encoded by WebCodecs and muxed by mediabunny, MP4 or WebM
// (the encoder is reel-encoder.js, which the single clip shares).
import { note, sourceFileName, v, videoOnStage } from '../core/stage.js';
import { download } from '../core/download.js';
import { fileBase } from '../core/file-names.js';
import { blankShot, pictureForbidden, pictureMissing, readable } from './frame.js';
import { recordClip } from './clip-export.js';
import { clipFileName, reelName, reelSteps } from '../analysis/reel-model.js';
import { Cancelled, REEL_FORMATS, checker, codecShown, encodeSteps, openSource } from './reel-encoder.js';

export { REEL_FORMATS };

/** @typedef {import('../analysis/reel-model.js').Playlist} Playlist */

// Why no reel can be made of this source now, or null.
function reelRefusal() {
  const missing = pictureMissing();
  if (missing) {
    return missing;
  }
  const probe = blankShot(1, 1);
  probe.drawImage(v, 0, 0, 1, 1);
  return readable(probe) ? null : pictureForbidden();
}

/**
 * Exports the playlist as one file, or with each, every item as its own
 * file; progress(detail) is told { item, items, done, left } as it goes and
 * null at the end. Gives { cancel } while it runs, or null.
 * @param {Playlist} list
 * @param {string} choice 'auto', 'mp4' or 'webm'
 * @param {(detail: { item: number, items: number, done: number, left: number | null } | null) => void} progress
 * @param {{ each?: boolean }} [options]
 */
export function exportReel(list, choice, progress, { each = false } = {}) {
  const refusal = !videoOnStage() ? 'the video cannot be read' : !list?.items.length ? 'the playlist has no items' : reelRefusal();
  if (refusal) {
    note((each ? 'No clips were made: ' : 'No reel was made: ') + refusal + '.');
    return null;
  }
  const job = { cancelled: false, cancel: () => { job.cancelled = true; } };
  (each ? encodeEach : encodeReel)(list, choice, progress, job).catch((error) => {
    progress(null);
    const cancelled = each ? 'The clips were not all made: their export was cancelled.' : 'The reel was not made: its export was cancelled.';
    note(error instanceof Cancelled ? cancelled : (each ? 'Not every clip was made: ' : 'No reel was made: ')
      + (error?.message ?? error) + '.');
  });
  return job;
}

// Tells the progress of a run of steps lasting total seconds: tell(item, seconds done).
function progressTeller(progress, items, total) {
  const began = performance.now();
  let told = null;
  return (item, seconds) => {
    const done = Math.min(1, seconds / total);
    // Told at each half per cent, not at every frame.
    const step = item + ':' + Math.floor(done * 200);
    if (step === told) {
      return;
    }
    told = step;
    const spent = (performance.now() - began) / 1000;
    progress({ item, items, done, left: done > 0.02 ? spent * (1 - done) / done : null });
  };
}

const stepSeconds = (step) => (step.kind === 'card' ? step.seconds : step.end - step.start);

async function encodeReel(list, choice, progress, job) {
  const check = checker(job);
  const { source, why } = await openSource(choice);
  check();
  if (!source) {
    fallBack(list, why);
    progress(null);
    return;
  }
  const steps = reelSteps(list);
  const tell = progressTeller(progress, list.items.length, steps.reduce((sum, step) => sum + stepSeconds(step), 0));
  const bytes = await encodeSteps(source, steps, (step, seconds) => tell(step.item + 1, seconds), check);
  progress(null);
  const name = reelName(sourceFileName(), fileBase(list.name || 'reel'), source.format.extension);
  download(new Blob([bytes], { type: source.format.type }), name);
  note('Reel saved as ' + name + ' (' + codecShown(source) + ').');
}

// Every item as its own clip, its range alone, named as a clip of it is.
async function encodeEach(list, choice, progress, job) {
  const check = checker(job);
  const { source, why } = await openSource(choice);
  check();
  if (!source) {
    progress(null);
    note('No clips were made: ' + why + '.');
    return;
  }
  const total = list.items.reduce((sum, item) => sum + item.end - item.start, 0);
  const tell = progressTeller(progress, list.items.length, total);
  let before = 0;
  const names = [];
  for (const [i, item] of list.items.entries()) {
    const steps = reelSteps({ ...list, items: [{ ...item, title: '' }] });
    const bytes = await encodeSteps(source, steps, (step, seconds) => tell(i + 1, before + seconds), check);
    before += item.end - item.start;
    const name = clipFileName(sourceFileName(), item, source.format.extension);
    download(new Blob([bytes], { type: source.format.type }), name);
    names.push(name);
  }
  progress(null);
  note('Saved ' + names.length + (names.length === 1 ? ' clip' : ' clips') + ' (' + codecShown(source) + '): ' + names.join(', ') + '.');
}

// Without WebCodecs (or the codec), a single range is recorded as it plays,
// in real time, as a clip always was; a reel of more needs the encoder.
function fallBack(list, why) {
  if (list.items.length === 1 && list.items[0].title.trim() === '') {
    note('Recording the item in real time instead: ' + why + '.');
    recordClip({ start: list.items[0].start, end: list.items[0].end }, why);
    return;
  }
  note('No reel was made: ' + why + ', and only a single item without a title card can be recorded in real time instead.');
}
