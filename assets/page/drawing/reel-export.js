// A playlist as one video file: the source decoded frame by frame, drawings burned
// in, title cards between, encoded by WebCodecs and muxed by mediabunny, MP4 or WebM.
import { note, sourceFileName, v, videoOnStage } from '../core/stage.js';
import { download } from '../core/download.js';
import { fileBase } from '../core/file-names.js';
import { blankShot, inDrawingUnits, pictureForbidden, pictureMissing, readable } from './frame.js';
import { drawAt } from './telestrator.js';
import { recordClip } from './clip-export.js';
import { framePlacement, reelName, reelSteps } from '../analysis/reel-model.js';
import {
  AudioBufferSink, AudioBufferSource, BufferTarget, CanvasSource, Input, MATROSKA, MP4, Mp4OutputFormat, Output, QTFF,
  UrlSource, VideoSampleSink, WEBM, WebMOutputFormat, canEncodeAudio, canEncodeVideo
} from './mediabunny.js';

/** @typedef {import('../analysis/reel-model.js').Playlist} Playlist */

// In the order "auto" tries them: MP4 where the browser encodes H.264, else WebM.
export const REEL_FORMATS = [
  { name: 'mp4', shown: 'MP4 (H.264 + AAC)', extension: 'mp4', type: 'video/mp4', video: ['avc'], audio: 'aac',
    container: () => new Mp4OutputFormat({ fastStart: 'in-memory' }) },
  { name: 'webm', shown: 'WebM (VP9 + Opus)', extension: 'webm', type: 'video/webm', video: ['vp9', 'vp8'], audio: 'opus',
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
    for (const codec of format.video) {
      if (await canEncodeVideo(codec, { width, height }) && (!withSound || await canEncodeAudio(format.audio))) {
        return { format, codec };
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
 * Exports the playlist as one file; progress(detail) is told { item, items,
 * done, left } as it goes and null at the end. Gives { cancel } while it runs, or null.
 * @param {Playlist} list
 * @param {string} choice 'auto', 'mp4' or 'webm'
 * @param {(detail: { item: number, items: number, done: number, left: number | null } | null) => void} progress
 */
export function exportReel(list, choice, progress) {
  const refusal = !videoOnStage() ? 'the video cannot be read' : !list?.items.length ? 'the playlist has no items' : reelRefusal();
  if (refusal) {
    note('No reel was made: ' + refusal + '.');
    return null;
  }
  const job = { cancelled: false, cancel: () => { job.cancelled = true; } };
  encodeReel(list, choice, progress, job).catch((error) => {
    progress(null);
    note(error instanceof Cancelled ? 'The reel was not made: its export was cancelled.' : 'No reel was made: ' + (error?.message ?? error) + '.');
  });
  return job;
}

async function encodeReel(list, choice, progress, job) {
  const check = () => {
    if (job.cancelled) {
      throw new Cancelled();
    }
  };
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
  check();
  if (!chosen) {
    fallBack(list, choice, decodes);
    progress(null);
    return;
  }
  const { format, codec } = chosen;
  const rate = (await videoTrack.computePacketStats(50)).averagePacketRate || CARD_RATE;
  const shot = blankShot(width, height);
  const target = new BufferTarget();
  const output = new Output({ format: format.container(), target });
  const video = new CanvasSource(shot.canvas, { codec, bitrate: Math.round(width * height * BITS_PER_PIXEL_SECOND), latencyMode: 'quality' });
  output.addVideoTrack(video);
  const audio = sound ? new AudioBufferSource({ codec: format.audio, bitrate: AUDIO_BITRATE }) : null;
  if (audio) {
    output.addAudioTrack(audio);
  }
  // The bundle is unchecked; its iterators are typed loosely here.
  const frames = /** @type {any} */ (new VideoSampleSink(videoTrack));
  const samples = sound ? new AudioBufferSink(audioTrack) : null;
  const channels = sound ? audioTrack.numberOfChannels : 0;
  const sampleRate = sound ? audioTrack.sampleRate : 0;
  const steps = reelSteps(list);
  const total = steps.reduce((sum, step) => sum + (step.kind === 'card' ? step.seconds : step.end - step.start), 0);
  const began = performance.now();
  let offset = 0;
  const tell = (step, within) => {
    const done = Math.min(1, (offset + within) / total);
    const spent = (performance.now() - began) / 1000;
    progress({ item: step.item + 1, items: list.items.length, done, left: done > 0.02 ? spent * (1 - done) / done : null });
  };
  await output.start();
  try {
    for (const step of steps) {
      check();
      if (step.kind === 'card') {
        drawCard(shot, step.text);
        const count = Math.max(1, Math.round(step.seconds * rate));
        for (let i = 0; i < count; i++) {
          await video.add(offset + i * step.seconds / count, step.seconds / count);
        }
        if (audio) {
          await audio.add(new AudioBuffer({ length: Math.max(1, Math.round(step.seconds * sampleRate)), numberOfChannels: channels, sampleRate }));
        }
        offset += step.seconds;
        tell(step, 0);
        continue;
      }
      const range = { start: step.start, end: step.end };
      for await (const sample of frames.samples(range.start, range.end)) {
        try {
          check();
          const placed = framePlacement(sample.timestamp, sample.duration, range, offset);
          if (placed) {
            shot.setTransform(1, 0, 0, 1, 0, 0);
            sample.draw(shot, 0, 0, width, height);
            inDrawingUnits(shot);
            drawAt(shot, sample.timestamp);
            await video.add(placed.timestamp, placed.duration);
            tell(step, placed.timestamp - offset);
          }
        } finally {
          sample.close();
        }
      }
      if (audio) {
        await audio.add(await rangeSound(samples, range, channels, sampleRate));
      }
      offset += range.end - range.start;
    }
    check();
    await output.finalize();
  } catch (error) {
    await output.cancel();
    throw error;
  }
  progress(null);
  const name = reelName(sourceFileName(), fileBase(list.name || 'reel'), format.extension);
  download(new Blob([target.buffer], { type: format.type }), name);
  note('Reel saved as ' + name + ' (' + format.shown.replace('VP9', codec.toUpperCase()) + ').');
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
function fallBack(list, choice, decodes) {
  const why = !decodes ? 'this browser cannot decode the source frame by frame' : 'this browser cannot encode ' + (choice === 'auto' ? 'MP4 or WebM' : choice.toUpperCase()) + ' frame by frame';
  if (list.items.length === 1 && list.items[0].title.trim() === '') {
    note('Recording the item in real time instead: ' + why + '.');
    recordClip({ start: list.items[0].start, end: list.items[0].end });
    return;
  }
  note('No reel was made: ' + why + ', and only a single item without a title card can be recorded in real time instead.');
}
