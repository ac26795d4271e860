// Annotated clips: a range of the video at the speed in force, with the
// drawings burned in, at the video's own size. The frame-exact encoder the
// reels use makes it, every source frame once, faster than real time, WebM
// where the browser encodes it; where WebCodecs or the source's codec is
// missing, the range is played and recorded as it plays (the first format
// the browser records; WebM in Chromium and Firefox).
import { note, sourceFileName, v, videoOnStage } from '../core/stage.js';
import { blockDrawingPauses, drawShown } from './telestrator.js';
import { download } from '../core/download.js';
import { blankShot, frameShot, inDrawingUnits, pictureForbidden, pictureMissing, readable } from './frame.js';
import { loopRange } from '../analysis/loop.js';
import { currentEvent } from '../analysis/playlist.js';
import { clipFileName } from '../analysis/reel-model.js';
import { recordPlayedRange } from './played-range.js';
import { Cancelled, checker, encodeSteps, openSource } from './reel-encoder.js';

const CLIP_FORMATS = [
  { type: 'video/webm;codecs=vp9', sound: 'opus', extension: 'webm' },
  { type: 'video/webm;codecs=vp8', sound: 'opus', extension: 'webm' },
  { type: 'video/webm', extension: 'webm' },
  { type: 'video/mp4', extension: 'mp4' }
];
const NEXT_CLIP_SECONDS = 10;
export const CLIP_RANGES = [
  { name: 'event', shown: 'the event', range: () => currentEvent(), missing: 'there is no event here' },
  { name: 'loop', shown: 'the loop', range: () => loopRange(), missing: 'there is no loop' },
  {
    name: 'next',
    shown: 'the next 10 s',
    range: () => ({ start: v.currentTime, end: Math.min(v.currentTime + NEXT_CLIP_SECONDS, v.duration) }),
    missing: 'the video is at its end'
  }
];
// The range the next clip is of, by name.
let clipRangeName = 'next';

export function clipRange() {
  return clipRangeName;
}

/** @param {string} name one of CLIP_RANGES' names */
export function setClipRange(name) {
  if (CLIP_RANGES.some((range) => range.name === name)) {
    clipRangeName = name;
  }
}

// The export under way: { cancel() }, or null.
let clipExport = null;

export function cancelClip() {
  clipExport?.cancel();
}

// Another export made in real time (the compared pair's) takes the same
// progress and Cancel, and no clip starts meanwhile; null when it ends.
/** @param {(() => void) | null} cancel */
export function followOtherExport(cancel) {
  clipExport = cancel ? { cancel } : null;
}

// Where the video's sound goes through Web Audio, kept for every later clip:
// a source node cannot be undone.
let clipSound = null;

// The first format the browser records, with the type to ask for. The
// sound's codec is named only when there is sound: Firefox never ends a
// recording whose audio codec gets no track.
function clipFormat(withSound) {
  if (typeof MediaRecorder === 'undefined') {
    return null;
  }
  const typed = CLIP_FORMATS.map((format) => ({
    ...format,
    mimeType: withSound && format.sound ? format.type + ',' + format.sound : format.type
  }));
  return typed.find(({ mimeType }) => MediaRecorder.isTypeSupported(mimeType)) ?? null;
}

// The formats the encoder tries for a clip, in order: WebM, as the recorder wrote.
const ENCODED_CLIP = ['webm', 'mp4'];
const CANCELLED = 'The clip was not made: its export was cancelled.';

function clipName(range, format) {
  return clipFileName(sourceFileName(), range, format.extension);
}

// Whether the range can be recorded as it plays.
function canRecord() {
  return Boolean(clipFormat(false)) && 'requestVideoFrameCallback' in v;
}

// Why no clip can be made of the range now, or null.
function clipRefusal(range, choice) {
  const missing = pictureMissing();
  if (missing) {
    return missing;
  }
  if (!range || !(range.end > range.start)) {
    return choice.missing;
  }
  const probe = blankShot(1, 1);
  probe.drawImage(v, 0, 0, 1, 1);
  if (!readable(probe)) {
    return pictureForbidden();
  }
  return null;
}

// The video's sound as tracks to record, none if it is muted. The video's own
// capture leaves its sound as it is; Web Audio, where that is missing, keeps
// the video's sound in the page's hands from then on.
function clipSoundTracks() {
  if (v.muted) {
    return [];
  }
  // Not in every browser, nor in the DOM's types yet.
  const video = /** @type {HTMLVideoElement & { captureStream?: () => MediaStream }} */ (v);
  if (video.captureStream) {
    return video.captureStream().getAudioTracks();
  }
  if (typeof AudioContext === 'undefined') {
    return [];
  }
  if (!clipSound) {
    const context = new AudioContext();
    const source = context.createMediaElementSource(v);
    // The user goes on hearing the video as before.
    source.connect(context.destination);
    clipSound = { context, source, recording: null };
  }
  clipSound.context.resume();
  clipSound.recording = clipSound.context.createMediaStreamDestination();
  clipSound.source.connect(clipSound.recording);
  return clipSound.recording.stream.getAudioTracks();
}

function stopClipSound() {
  if (clipSound?.recording) {
    clipSound.source.disconnect(clipSound.recording);
    clipSound.recording = null;
  }
}

function showClipProgress(part) {
  document.dispatchEvent(new CustomEvent('clipprogress', { detail: part }));
}

export function exportClip() {
  if (clipExport) {
    return;
  }
  const choice = CLIP_RANGES.find(({ name }) => name === clipRangeName);
  const range = videoOnStage() && v.videoWidth ? choice.range() : null;
  const refusal = clipRefusal(range, choice);
  if (refusal) {
    note('No clip was made: ' + refusal + '.');
    return;
  }
  encodeClip({ start: range.start, end: range.end });
}

// The range as a one-item reel through the encoder; the recorder where it cannot.
function encodeClip(range) {
  const job = { cancelled: false };
  const cancel = () => {
    job.cancelled = true;
  };
  const check = checker(job);
  let name = clipFileName(sourceFileName(), range, ENCODED_CLIP[0]);
  // The clip runs at the speed in force, as one recorded as it plays would.
  const speed = v.playbackRate;
  const muted = v.muted;
  const length = (range.end - range.start) / speed;
  let told = -1;
  const tell = (seconds) => {
    // Told at each half per cent, not at every frame.
    const done = Math.min(1, seconds / length);
    if (Math.floor(done * 200) !== told) {
      told = Math.floor(done * 200);
      showClipProgress({ name, done, cancel });
    }
  };
  const ended = () => {
    v.removeEventListener('sourcechange', cancel);
    clipExport = null;
    showClipProgress(null);
  };
  clipExport = { cancel };
  v.addEventListener('sourcechange', cancel);
  showClipProgress({ name, done: 0, cancel });
  (async () => {
    const { source, why } = await openSource(ENCODED_CLIP, { silent: speed !== 1 });
    check();
    if (!source) {
      ended();
      if (!canRecord()) {
        note('No clip was made: ' + why + ', and this browser cannot record video.');
        return;
      }
      note('Recording the clip in real time instead: ' + why + '.');
      recordClip(range, why);
      return;
    }
    name = clipName(range, source.format);
    /** @type {import('../analysis/reel-model.js').ReelStep[]} */
    const steps = [{ kind: 'range', start: range.start, end: range.end, caption: '', item: 0 }];
    const bytes = await encodeSteps(source, steps, (step, seconds) => tell(seconds), check, { speed });
    ended();
    download(new Blob([bytes], { type: source.format.type }), name);
    // Held for the speed, the sound would drop its pitch: the note says it was left out.
    const slowed = speed === 1 ? '' : ', at ' + speed + '×' + (muted ? '' : ' without its sound');
    note('Clip saved as ' + name + slowed + '.');
  })().catch((error) => {
    ended();
    note(error instanceof Cancelled ? CANCELLED : 'No clip was made: ' + (error?.message ?? error) + '.');
  });
}

// The range played at the speed in force and recorded as it plays; why,
// where given, is why the encoder could not make it, for the note.
/** @param {{ start: number, end: number }} range @param {string | null} [why] */
export function recordClip(range, why = null) {
  if (!canRecord()) {
    note('No clip was made: this browser cannot record video.');
    return;
  }
  const frame = frameShot();
  const stream = frame.canvas.captureStream();
  const sound = clipSoundTracks();
  sound.forEach((track) => stream.addTrack(track));
  const format = clipFormat(sound.length > 0) ?? clipFormat(false);
  const name = clipName(range, format);
  const draw = () => {
    frame.setTransform(1, 0, 0, 1, 0, 0);
    frame.drawImage(v, 0, 0);
    inDrawingUnits(frame);
    drawShown(frame);
  };
  const ended = (file) => {
    stopClipSound();
    blockDrawingPauses(false);
    clipExport = null;
    showClipProgress(null);
    if (!file) {
      note(CANCELLED);
      return;
    }
    download(file, name);
    note('Clip saved as ' + name + (why ? ', recorded in real time: ' + why : '') + '.');
  };
  const progress = (done) => showClipProgress({ name, done, cancel });
  const cancel = recordPlayedRange({ range, stream, format, draw, progress, ended });
  clipExport = { cancel };
  blockDrawingPauses(true);
  showClipProgress({ name, done: 0, cancel });
}
