// The frame-exact encoder the reel and the single clip share: the source
// decoded frame by frame, drawings and captions burned in, title cards drawn,
// encoded by WebCodecs and muxed by mediabunny, MP4 or WebM. mediabunny is
// parsed only when the first export opens its source.
import { v } from '../core/stage.js';
import { blankShot, inDrawingUnits } from './frame.js';
import { drawAt, drawingsAt } from './telestrator.js';
import { captionLines, framePlacement } from '../analysis/reel-model.js';

/** @typedef {import('../analysis/reel-model.js').ReelStep} ReelStep */

// The library once loaded (its module namespace), else null.
/** @type {any} */
let bunny = null;
/** @type {Promise<any> | null} */
let loading = null;

// mediabunny, parsed and evaluated the first time an export asks for it: its
// 445 KB would otherwise cost every page load. A failed load is tried again next time.
export function loadMediabunny() {
  loading ??= import('./mediabunny.js').then((library) => {
    bunny = library;
    return library;
  }, (error) => {
    loading = null;
    throw error;
  });
  return loading;
}

// In the order "auto" tries them: MP4 where the browser encodes H.264 and
// AAC, else WebM. MP4 chosen by name takes Opus where AAC is missing (Chromium on Linux).
// container() is called once the library is loaded, by an export under way.
export const REEL_FORMATS = [
  { name: 'mp4', shown: 'MP4 (H.264 + AAC)', extension: 'mp4', type: 'video/mp4', video: ['avc'], audio: ['aac', 'opus'],
    container: () => new bunny.Mp4OutputFormat({ fastStart: 'in-memory' }) },
  { name: 'webm', shown: 'WebM (VP9 + Opus)', extension: 'webm', type: 'video/webm', video: ['vp9', 'vp8'], audio: ['opus'],
    container: () => new bunny.WebMOutputFormat() }
];
// Title cards run at the source's rate where it is known, else this.
const CARD_RATE = 30;
const AUDIO_BITRATE = 128000;
// Bits a second for each pixel of a frame: about 8 Mbit/s at 1080p and 30 fps.
const BITS_PER_PIXEL_SECOND = 4;

export class Cancelled extends Error {}

// A check to call between frames: it throws Cancelled once job.cancelled is set.
/** @param {{ cancelled: boolean }} job */
export function checker(job) {
  return () => {
    if (job.cancelled) {
      throw new Cancelled();
    }
  };
}

// The format to write (the first of those named that the browser encodes,
// 'auto' trying MP4 with AAC, then WebM) with its codecs, or null where WebCodecs cannot.
async function encodable(choice, width, height, withSound) {
  if (typeof VideoEncoder === 'undefined' || typeof VideoDecoder === 'undefined') {
    return null;
  }
  const names = choice === 'auto' ? REEL_FORMATS.map((one) => one.name) : [choice].flat();
  for (const format of names.map((name) => REEL_FORMATS.find((one) => one.name === name)).filter(Boolean)) {
    const sounds = choice === 'auto' ? format.audio.slice(0, 1) : format.audio;
    let audio = withSound ? null : sounds[0];
    for (const codec of withSound ? sounds : []) {
      if (audio === null && await bunny.canEncodeAudio(codec)) {
        audio = codec;
      }
    }
    for (const codec of audio === null ? [] : format.video) {
      if (await bunny.canEncodeVideo(codec, { width, height })) {
        return { format, codec, audio };
      }
    }
  }
  return null;
}

const shownChoice = (choice) => (choice === 'auto' ? ['mp4', 'webm'] : [choice].flat())
  .map((name) => name.toUpperCase().replace('WEBM', 'WebM')).join(' or ');

/**
 * The video on stage opened for reading, and what it can be written as, or
 * null with the reason where WebCodecs or a codec is missing. choice is
 * 'auto', a format's name, or the names to try in order; silent leaves the
 * sound out as a muted video's is.
 * @param {string | string[]} choice
 * @param {{ silent?: boolean }} [options]
 */
export async function openSource(choice, { silent = false } = {}) {
  const [width, height] = [v.videoWidth, v.videoHeight];
  const muted = v.muted || silent;
  const url = v.currentSrc;
  if (typeof VideoDecoder === 'undefined' || typeof VideoEncoder === 'undefined') {
    return { source: null, why: 'this browser has no WebCodecs to read and write frame by frame' };
  }
  await loadMediabunny();
  const input = new bunny.Input({ source: new bunny.UrlSource(url), formats: [bunny.MP4, bunny.QTFF, bunny.WEBM, bunny.MATROSKA] });
  let videoTrack = null;
  let audioTrack = null;
  try {
    videoTrack = await input.getPrimaryVideoTrack();
    audioTrack = muted ? null : await input.getPrimaryAudioTrack();
  } catch {
    // A source mediabunny cannot read falls back to the recorder.
  }
  const decodes = videoTrack !== null && await videoTrack.canDecode();
  const sound = audioTrack !== null && typeof AudioDecoder !== 'undefined' && await audioTrack.canDecode();
  const chosen = decodes ? await encodable(choice, width, height, sound) : null;
  if (!chosen) {
    return { source: null, why: !decodes ? 'this browser cannot decode the source frame by frame'
      : 'this browser cannot encode ' + shownChoice(choice) + ' frame by frame' };
  }
  const rate = (await videoTrack.computePacketStats(50)).averagePacketRate || CARD_RATE;
  return { source: { videoTrack, audioTrack: sound ? audioTrack : null, width, height, rate, ...chosen }, why: null };
}

const CODEC_NAMES = { avc: 'H.264', vp9: 'VP9', vp8: 'VP8', aac: 'AAC', opus: 'Opus' };

// What was written, as "WebM (VP9 + Opus)" or "MP4 (H.264)" for a silent one.
export function codecShown({ format, codec, audio, audioTrack }) {
  return format.name.toUpperCase().replace('WEBM', 'WebM') + ' (' + CODEC_NAMES[codec] + (audioTrack ? ' + ' + CODEC_NAMES[audio] : '') + ')';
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

// A caption across the foot of the frame: white text on a plain dark band
// the frame's width, legible on any picture. Laid out once per range.
/** @param {CanvasRenderingContext2D} shot @param {string} text */
function captionPainter(shot, text) {
  const { width, height } = shot.canvas;
  const size = Math.max(12, Math.round(height / 20));
  const font = '600 ' + size + 'px system-ui, sans-serif';
  shot.font = font;
  const lines = captionLines(text, (line) => shot.measureText(line).width, width * 0.9);
  const lineHeight = Math.round(size * 1.25);
  const pad = Math.round(size * 0.4);
  const bandHeight = lines.length * lineHeight + 2 * pad;
  const bandTop = height - Math.round(height * 0.06) - bandHeight;
  return () => {
    shot.setTransform(1, 0, 0, 1, 0, 0);
    shot.fillStyle = 'rgba(0, 0, 0, 0.85)';
    shot.fillRect(0, bandTop, width, bandHeight);
    shot.fillStyle = '#fff';
    shot.font = font;
    shot.textAlign = 'center';
    shot.textBaseline = 'middle';
    lines.forEach((line, i) => shot.fillText(line, width / 2, bandTop + pad + (i + 0.5) * lineHeight));
  };
}

/**
 * Writes the steps as one file and gives its bytes; tell(step, seconds into
 * the steps) as it goes, check() between frames (it throws to stop). At a
 * speed other than 1 the ranges' frames are held for it; such a source is opened silent.
 * @param {any} source what openSource gave
 * @param {ReelStep[]} steps
 * @param {(step: ReelStep, seconds: number) => void} tell
 * @param {() => void} check
 * @param {{ speed?: number }} [options]
 * @returns {Promise<ArrayBuffer>}
 */
export async function encodeSteps(source, steps, tell, check, { speed = 1 } = {}) {
  const { videoTrack, width, height, rate, format, codec } = source;
  // Sound held for a speed would drop its pitch: it is left out there.
  const audioTrack = speed === 1 ? source.audioTrack : null;
  const shot = blankShot(width, height);
  const target = new bunny.BufferTarget();
  const output = new bunny.Output({ format: format.container(), target });
  // Real-time settings keep the encoder quick; the bitrate keeps the quality.
  const video = new bunny.VideoSampleSource({ codec, bitrate: Math.round(width * height * BITS_PER_PIXEL_SECOND), latencyMode: 'realtime' });
  // A frame drawn on the shot goes to the encoder as a sample of its own.
  const addShot = async (timestamp, duration) => {
    const drawn = new bunny.VideoSample(shot.canvas, { timestamp, duration });
    try {
      await video.add(drawn);
    } finally {
      drawn.close();
    }
  };
  output.addVideoTrack(video);
  const audio = audioTrack ? new bunny.AudioBufferSource({ codec: source.audio, bitrate: AUDIO_BITRATE }) : null;
  if (audio) {
    output.addAudioTrack(audio);
  }
  const frames = new bunny.VideoSampleSink(videoTrack);
  const samples = audioTrack ? new bunny.AudioBufferSink(audioTrack) : null;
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
      const caption = step.caption ? captionPainter(shot, step.caption) : null;
      for await (const sample of frames.samples(range.start, range.end)) {
        try {
          check();
          const placed = framePlacement(sample.timestamp, sample.duration, range, offset, speed);
          if (placed && (caption || drawingsAt(sample.timestamp).length)) {
            shot.setTransform(1, 0, 0, 1, 0, 0);
            sample.draw(shot, 0, 0, width, height);
            inDrawingUnits(shot);
            drawAt(shot, sample.timestamp);
            caption?.();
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
      offset += (range.end - range.start) / speed;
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
