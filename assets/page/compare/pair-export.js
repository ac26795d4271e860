// The compared pair as one clip: the chosen range of the first video's time
// played in sync and recorded in real time as the stage lays the pair out,
// each video with its drawings; progress and Cancel as for a single clip.
import { note, sourceFileName, start, v } from '../core/stage.js';
import { clockTime } from '../core/time.js';
import { download } from '../core/download.js';
import { fileBase } from '../core/file-names.js';
import { blockDrawingPauses } from '../drawing/telestrator.js';
import { CLIP_RANGES, clipRange, followOtherExport } from '../drawing/clip-export.js';
import { clipTimeline } from '../drawing/clip-timeline.js';
import { seekableWebm } from '../drawing/webm-duration.js';
import { labelledButton } from '../core/button.js';
import { compareBar, comparedSource, second } from './compare.js';
import { pairSynced } from './sync.js';
import { pairArea, paintPair } from './pair-snapshot.js';

// The pair's clip has no sound: the second plays muted and the first's alone would mislead.
const PAIR_FORMATS = [
  { mimeType: 'video/webm;codecs=vp9', extension: 'webm' },
  { mimeType: 'video/webm;codecs=vp8', extension: 'webm' },
  { mimeType: 'video/webm', extension: 'webm' },
  { mimeType: 'video/mp4', extension: 'mp4' }
];
// A frame this close to the range's end is past it, rounded.
const END_ROUNDING = 0.001;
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
  const stream = picture.captureStream();
  const format = pairFormat();
  const name = pairClipName(range, format.extension);
  const recorder = new MediaRecorder(stream, { mimeType: format.mimeType });
  const chunks = [];
  const timeline = clipTimeline(range.start);
  let keep = false;
  let watch = null;
  let wanted = true;
  recorder.addEventListener('dataavailable', (event) => chunks.push(event.data));
  const finish = (done) => {
    if (!wanted) {
      return;
    }
    wanted = false;
    keep = done;
    if (watch !== null) {
      v.cancelVideoFrameCallback(watch);
    }
    v.removeEventListener('pause', paused);
    v.removeEventListener('waiting', paused);
    v.removeEventListener('ended', ended);
    v.removeEventListener('sourcechange', cancel);
    document.removeEventListener('comparechange', cancelOnClose);
    v.pause();
    if (recorder.state === 'inactive') {
      recorder.dispatchEvent(new Event('stop'));
    } else {
      recorder.stop();
    }
  };
  const cancel = () => finish(false);
  const cancelOnClose = (event) => {
    const { changed, value } = /** @type {CustomEvent} */ (event).detail;
    if ((changed === 'open' && !value) || changed === 'source') {
      cancel();
    }
  };
  const ended = () => finish(true);
  // The user's pause pauses the recording too; the next frame played goes on with it.
  const paused = () => {
    if (recorder.state === 'recording') {
      recorder.pause();
      timeline.pause();
    }
  };
  const frameShown = (now, shown) => {
    watch = null;
    if (shown.mediaTime >= range.end - END_ROUNDING) {
      finish(true);
      return;
    }
    if (recorder.state === 'inactive') {
      recorder.start();
      timeline.start();
    } else if (recorder.state === 'paused' && !v.paused) {
      recorder.resume();
      timeline.resume();
    }
    pen.setTransform(1, 0, 0, 1, 0, 0);
    paintPair(pen, picture.width / width);
    if (recorder.state === 'recording') {
      timeline.frameDrawn(shown.mediaTime, v.playbackRate);
    }
    progress({ name, done: (shown.mediaTime - range.start) / (range.end - range.start), cancel });
    watch = v.requestVideoFrameCallback(frameShown);
  };
  recorder.addEventListener('stop', async () => {
    stream.getTracks().forEach((track) => track.stop());
    blockDrawingPauses(false);
    underWay = null;
    followOtherExport(null);
    progress(null);
    if (!keep) {
      note('The pair clip was not made: its export was cancelled.');
      return;
    }
    const recorded = new Blob(chunks, { type: format.mimeType });
    const bytes = format.extension === 'webm'
      ? seekableWebm(new Uint8Array(await recorded.arrayBuffer()), { frameTime: timeline.frameTime, length: timeline.length(range.end) })
      : null;
    download(bytes ? new Blob([bytes], { type: format.mimeType }) : recorded, name);
    note('Pair clip saved as ' + name + '.');
  });
  underWay = { cancel };
  followOtherExport(cancel);
  blockDrawingPauses(true);
  progress({ name, done: 0, cancel });
  v.pause();
  // The sync takes the second to the first's moment; the pair plays once both stand there.
  const settled = () => {
    if (!wanted) {
      return;
    }
    if (v.seeking || second.seeking) {
      (v.seeking ? v : second).addEventListener('seeked', settled, { once: true });
      return;
    }
    v.addEventListener('pause', paused);
    v.addEventListener('waiting', paused);
    v.addEventListener('ended', ended);
    watch = v.requestVideoFrameCallback(frameShown);
    start();
  };
  v.addEventListener('seeked', settled, { once: true });
  v.addEventListener('sourcechange', cancel);
  document.addEventListener('comparechange', cancelOnClose);
  v.currentTime = range.start;
}

const button = labelledButton('● Pair clip', 'Export the pair as one clip, of the range chosen on the drawing strip', exportPair);
compareBar.querySelector('.compare-row').appendChild(button);
