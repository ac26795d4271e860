// The compared pair as one clip: the chosen range of the first video's time
// played in sync and recorded in real time as the stage lays the pair out,
// each video with its drawings; progress and Cancel as for a single clip.
import { note, sourceFileName, v } from '../core/stage.js';
import { clockTime } from '../core/time.js';
import { download } from '../core/download.js';
import { fileBase } from '../core/file-names.js';
import { blockDrawingPauses } from '../drawing/telestrator.js';
import { CLIP_RANGES, clipRange, followOtherExport } from '../drawing/clip-export.js';
import { recordPlayedRange } from '../drawing/played-range.js';
import { labelledButton } from '../core/button.js';
import { compareBar, comparedSource, second } from './compare.js';
import { pairSynced } from './sync.js';
import { pairArea, pairDrawable, paintPair } from './pair-snapshot.js';

// The pair's clip has no sound: the second plays muted and the first's alone would mislead.
const PAIR_FORMATS = [
  { mimeType: 'video/webm;codecs=vp9', extension: 'webm' },
  { mimeType: 'video/webm;codecs=vp8', extension: 'webm' },
  { mimeType: 'video/webm', extension: 'webm' },
  { mimeType: 'video/mp4', extension: 'mp4' }
];
// Canvas pixels a layout pixel, at most: sharper than the stage, yet recorded in real time.
const MAX_SCALE = 2;

let underWay = null;

function pairFormat() {
  return typeof MediaRecorder === 'undefined' ? null : PAIR_FORMATS.find(({ mimeType }) => MediaRecorder.isTypeSupported(mimeType)) ?? null;
}

// replay-<first>-<second>-MMSS-MMSS.<ext>, as a single clip is named with both sources.
export function pairClipName(range, extension) {
  const stamp = (seconds) => clockTime(seconds).replace(':', '');
  return 'replay-' + sourceFileName() + '-' + fileBase(comparedSource()?.name ?? 'second') + '-' + stamp(range.start) + '-' + stamp(range.end)
    + '.' + extension;
}

// Why no pair clip can be made of the range now, or null.
function refusal(range, choice) {
  if (!second.videoWidth || !v.videoWidth) {
    return 'load both videos first';
  }
  if (!pairSynced()) {
    return 'sync the two videos first ("Sync here")';
  }
  if (!range || !(range.end > range.start)) {
    return choice.missing;
  }
  const probe = document.createElement('canvas').getContext('2d');
  try {
    probe.drawImage(v, 0, 0, 1, 1);
    probe.drawImage(second, 0, 0, 1, 1);
    probe.getImageData(0, 0, 1, 1);
  } catch {
    return 'a clip from another site does not allow its picture to be read';
  }
  if (!pairFormat() || !('requestVideoFrameCallback' in v)) {
    return 'this browser cannot record video';
  }
  return null;
}

function progress(part) {
  document.dispatchEvent(new CustomEvent('clipprogress', { detail: part }));
}

export function exportPair() {
  if (underWay) {
    return;
  }
  const choice = CLIP_RANGES.find(({ name }) => name === clipRange());
  const range = v.videoWidth ? choice.range() : null;
  const refused = refusal(range, choice);
  if (refused) {
    note('No pair clip was made: ' + refused + '.');
    return;
  }
  recordPair({ start: range.start, end: range.end });
}

function recordPair(range) {
  const { width, height } = pairArea();
  const scale = Math.min(MAX_SCALE, window.devicePixelRatio || 1);
  const picture = document.createElement('canvas');
  // Even sides, as some encoders need.
  picture.width = 2 * Math.round(width * scale / 2);
  picture.height = 2 * Math.round(height * scale / 2);
  const pen = picture.getContext('2d');
  const format = pairFormat();
  const name = pairClipName(range, format.extension);
  // A video seeking (the second caught up) has no picture in Firefox: the
  // frame before is shown again rather than a black half.
  const draw = () => {
    pen.setTransform(1, 0, 0, 1, 0, 0);
    if (pairDrawable()) {
      paintPair(pen, picture.width / width);
    } else {
      pen.drawImage(picture, 0, 0);
    }
  };
  const cancelOnClose = (event) => {
    const { changed, value } = /** @type {CustomEvent} */ (event).detail;
    if ((changed === 'open' && !value) || changed === 'source') {
      cancel();
    }
  };
  const ended = (file) => {
    document.removeEventListener('comparechange', cancelOnClose);
    blockDrawingPauses(false);
    underWay = null;
    followOtherExport(null);
    progress(null);
    if (!file) {
      note('The pair clip was not made: its export was cancelled.');
      return;
    }
    download(file, name);
    note('Pair clip saved as ' + name + '.');
  };
  // The sync takes the second to the first's moment; the pair plays once both stand there.
  const settled = (go) => {
    if (v.seeking || second.seeking) {
      (v.seeking ? v : second).addEventListener('seeked', () => settled(go), { once: true });
      return;
    }
    go();
  };
  const cancel = recordPlayedRange({
    range, stream: picture.captureStream(), format, draw, ended, ready: settled,
    progress: (done) => progress({ name, done, cancel })
  });
  underWay = { cancel };
  followOtherExport(cancel);
  blockDrawingPauses(true);
  progress({ name, done: 0, cancel });
  document.addEventListener('comparechange', cancelOnClose);
}

const button = labelledButton('● Pair clip', 'Export the pair as one clip, of the range chosen on the drawing strip', exportPair);
compareBar.querySelector('.compare-row').appendChild(button);
