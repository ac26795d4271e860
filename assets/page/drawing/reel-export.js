// A playlist as one video file: the source decoded frame by frame, drawings burned
// in, title cards between, encoded by WebCodecs and muxed by mediabunny, MP4 or WebM.
import { note, sourceFileName, v, videoOnStage } from '../core/stage.js';
import { download } from '../core/download.js';
import { fileBase } from '../core/file-names.js';
import { blankShot, inDrawingUnits, pictureForbidden, pictureMissing, readable } from './frame.js';
import { drawAt, drawingsAt } from './telestrator.js';
import { recordClip } from './clip-export.js';
import { clipFileName, framePlacement, reelName, reelSteps } from '../analysis/reel-model.js';
import {
  AudioBufferSink, AudioBufferSource, BufferTarget, Input, MATROSKA, MP4, Mp4OutputFormat, Output, QTFF,
  UrlSource, VideoSample, VideoSampleSink, VideoSampleSource, WEBM, WebMOutputFormat, canEncodeAudio, canEncodeVideo
} from './mediabunny.js';

/** @typedef {import('../analysis/reel-model.js').Playlist} Playlist */

// In the order "auto" tries them: MP4 where the browser encodes H.264 and
// AAC, else WebM. MP4 chosen by name takes Opus where AAC is missing (Chromium on Linux).
export const REEL_FORMATS = [
  { name: 'mp4', shown: 'MP4 (H.264 + AAC)', extension: 'mp4', type: 'video/mp4', video: ['avc'], audio: ['aac', 'opus'],
    container: () => new Mp4OutputFormat({ fastStart: 'in-memory' }) },
  { name: 'webm', shown: 'WebM (VP9 + Opus)', extension: 'webm', type: 'video/webm', video: ['vp9', 'vp8'], audio: ['opus'],
    container: () => new WebMOutputFormat() }
];
// Title cards run at the source's rate where it is known, else this.
const CARD_RATE = 30;
const AUDIO_BITRATE = 128000;
// Bits a second for each pixel of a frame: about 8 Mbit/s at 1080p and 30 fps.
const BITS_PER_PIXEL_SECOND = 4;

class Cancelled extends Error {}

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

// The format to write (the user's choice, or the first the browser encodes)
// with its video codec, or null where WebCodecs cannot.
async function encodable(choice, width, height, withSound) {
  if (typeof VideoEncoder === 'undefined' || typeof VideoDecoder === 'undefined') {
    return null;
  }
  for (const format of REEL_FORMATS.filter((one) => choice === 'auto' || one.name === choice)) {
    const sounds = choice === 'auto' ? format.audio.slice(0, 1) : format.audio;
    let audio = withSound ? null : sounds[0];
    for (const codec of withSound ? sounds : []) {
      if (audio === null && await canEncodeAudio(codec)) {
        audio = codec;
      }
    }
    for (const codec of audio === null ? [] : format.video) {
      if (await canEncodeVideo(codec, { width, height })) {
        return { format, codec, audio };
      }
    }
  }
  return null;
}

/** @param {CanvasRenderingContext2D} shot @param {string} text */
function drawCard(shot, text) {
  const { width, height } = shot.canvas;
  shot.setTransform(1, 0, 0, 1, 0, 0);
  shot.fillStyle = '#111';
  shot.fillRect(0, 0, width, height);
  shot.fillStyle = '#fff';
  shot.textAlign = 'center';
  shot.textBaseline = 'middle';
  let size = Math.round(height / 9);
  shot.font = '600 ' + size + 'px system-ui, sans-serif';
  while (size > 8 && shot.measureText(text).width > width * 0.9) {
    size -= 2;
    shot.font = '600 ' + size + 'px system-ui, sans-serif';
  }
  shot.fillText(text, width / 2, height / 2);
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

// The source opened for reading, and what it can be written as, or null
// with the reason where WebCodecs or a codec is missing.
async function openSource(choice) {
  const [width, height] = [v.videoWidth, v.videoHeight];
  const input = new Input({ source: new UrlSource(v.currentSrc), formats: [MP4, QTFF, WEBM, MATROSKA] });
  let videoTrack = null;
  let audioTrack = null;
  try {
    videoTrack = await input.getPrimaryVideoTrack();
    audioTrack = v.muted ? null : await input.getPrimaryAudioTrack();
  } catch {
    // A source mediabunny cannot read falls back to the recorder.
  }
  const decodes = videoTrack !== null && typeof VideoDecoder !== 'undefined' && await videoTrack.canDecode();
  const sound = audioTrack !== null && typeof AudioDecoder !== 'undefined' && await audioTrack.canDecode();
  const chosen = decodes ? await encodable(choice, width, height, sound) : null;
  if (!chosen) {
    return { source: null, why: !decodes ? 'this browser cannot decode the source frame by frame'
      : 'this browser cannot encode ' + (choice === 'auto' ? 'MP4 or WebM' : choice.toUpperCase()) + ' frame by frame' };
  }
  const rate = (await videoTrack.computePacketStats(50)).averagePacketRate || CARD_RATE;
  return { source: { videoTrack, audioTrack: sound ? audioTrack : null, width, height, rate, ...chosen }, why: null };
}

function checker(job) {
  return () => {
    if (job.cancelled) {
      throw new Cancelled();
    }
  };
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

const CODEC_NAMES = { avc: 'H.264', vp9: 'VP9', vp8: 'VP8', aac: 'AAC', opus: 'Opus' };

// What was written, as "WebM (VP9 + Opus)" or "MP4 (H.264)" for a silent one.
function codecShown({ format, codec, audio, audioTrack }) {
  return format.name.toUpperCase().replace('WEBM', 'WebM') + ' (' + CODEC_NAMES[codec] + (audioTrack ? ' + ' + CODEC_NAMES[audio] : '') + ')';
}

// Writes the steps as one file and gives its bytes; tell(step, seconds into the steps) as it goes.
async function encodeSteps(source, steps, tell, check) {
  const { videoTrack, audioTrack, width, height, rate, format, codec } = source;
  const shot = blankShot(width, height);
  const target = new BufferTarget();
  const output = new Output({ format: format.container(), target });
  // Real-time settings keep the encoder quick; the bitrate keeps the quality.
  const video = new VideoSampleSource({ codec, bitrate: Math.round(width * height * BITS_PER_PIXEL_SECOND), latencyMode: 'realtime' });
  // A frame drawn on the shot goes to the encoder as a sample of its own.
  const addShot = async (timestamp, duration) => {
    const drawn = new VideoSample(shot.canvas, { timestamp, duration });
    try {
      await video.add(drawn);
    } finally {
      drawn.close();
    }
  };
  output.addVideoTrack(video);
  const audio = audioTrack ? new AudioBufferSource({ codec: source.audio, bitrate: AUDIO_BITRATE }) : null;
  if (audio) {
    output.addAudioTrack(audio);
  }
  // The bundle is unchecked; its iterators are typed loosely here.
  const frames = /** @type {any} */ (new VideoSampleSink(videoTrack));
  const samples = audioTrack ? new AudioBufferSink(audioTrack) : null;
  const channels = audioTrack ? audioTrack.numberOfChannels : 0;
  const sampleRate = audioTrack ? audioTrack.sampleRate : 0;
  let offset = 0;
  // The sound is decoded and encoded beside the pictures, each range's after the one before.
  let sound = Promise.resolve();
  const thenSound = (next) => {
    sound = sound.then(next);
    // Marked as seen here; its fault comes out where the chain is awaited.
    sound.catch(() => {});
  };
  await output.start();
  try {
    for (const step of steps) {
      check();
      if (step.kind === 'card') {
        drawCard(shot, step.text);
        const count = Math.max(1, Math.round(step.seconds * rate));
        for (let i = 0; i < count; i++) {
          await addShot(offset + i * step.seconds / count, step.seconds / count);
        }
        if (audio) {
          const silence = new AudioBuffer({ length: Math.max(1, Math.round(step.seconds * sampleRate)), numberOfChannels: channels, sampleRate });
          thenSound(() => audio.add(silence));
        }
        offset += step.seconds;
        tell(step, offset);
        continue;
      }
      const range = { start: step.start, end: step.end };
      if (audio) {
        thenSound(async () => audio.add(await rangeSound(samples, range, channels, sampleRate)));
      }
      for await (const sample of frames.samples(range.start, range.end)) {
        try {
          check();
          const placed = framePlacement(sample.timestamp, sample.duration, range, offset);
          if (placed && drawingsAt(sample.timestamp).length) {
            shot.setTransform(1, 0, 0, 1, 0, 0);
            sample.draw(shot, 0, 0, width, height);
            inDrawingUnits(shot);
            drawAt(shot, sample.timestamp);
            await addShot(placed.timestamp, placed.duration);
          } else if (placed) {
            // A frame with nothing over it goes to the encoder as decoded, with no copy.
            sample.setTimestamp(placed.timestamp);
            sample.setDuration(placed.duration);
            await video.add(sample);
          }
          if (placed) {
            tell(step, placed.timestamp);
          }
        } finally {
          sample.close();
        }
      }
      offset += range.end - range.start;
    }
    await sound;
    check();
    await output.finalize();
  } catch (error) {
    // The sound's chain ends before the output does, whatever it met.
    await sound.catch(() => {});
    await output.cancel();
    throw error;
  }
  return target.buffer;
}

// The range's sound as one buffer of exactly its length, so that the sound
// keeps in step with the frames however the source's packets fall.
/** @param {any} samples an AudioBufferSink @param {{ start: number, end: number }} range @param {number} channels @param {number} sampleRate */
async function rangeSound(samples, range, channels, sampleRate) {
  const length = Math.max(1, Math.round((range.end - range.start) * sampleRate));
  const sound = new AudioBuffer({ length, numberOfChannels: channels, sampleRate });
  for await (const { buffer, timestamp } of samples.buffers(range.start, range.end)) {
    const at = Math.round((timestamp - range.start) * sampleRate);
    const from = Math.max(0, -at);
    for (let c = 0; c < Math.min(channels, buffer.numberOfChannels); c++) {
      const data = buffer.getChannelData(c).subarray(from, from + length - Math.max(0, at));
      sound.copyToChannel(data, c, Math.max(0, at));
    }
  }
  return sound;
}

// Without WebCodecs (or the codec), a single range is recorded as it plays,
// in real time, as a clip always was; a reel of more needs the encoder.
function fallBack(list, why) {
  if (list.items.length === 1 && list.items[0].title.trim() === '') {
    note('Recording the item in real time instead: ' + why + '.');
    recordClip({ start: list.items[0].start, end: list.items[0].end });
    return;
  }
  note('No reel was made: ' + why + ', and only a single item without a title card can be recorded in real time instead.');
}
