// Reels read back as files: the fixtures with burned-in frame numbers, the
// ranges a reel of each takes, and the reading of its frames, length and sound by ffprobe and ffmpeg.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fixtures } from './browser.mjs';
import { FRAMES_60 } from './frames.mjs';

export const FRAMES_25 = path.join(fixtures, 'frames25.webm');
const [WIDTH, HEIGHT] = [160, 90];

// Three ranges of each fixture, off the frames' edges; the frames each shows
// are those whose span meets the range.
export const SOURCES = [
  { file: FRAMES_25, rate: 25, sound: true, ranges: [[1.01, 2.01], [3.21, 3.61], [6.01, 6.51]] },
  { file: FRAMES_60, rate: 60, sound: false, ranges: [[0.505, 1.205], [2.005, 2.255], [3.105, 3.505]] },
];
// Frames as runs, for a readable comparison: "25-49", "card×25".
export function runs(frames) {
  const out = [];
  for (const frame of frames) {
    const last = out.at(-1);
    if (frame.card) {
      const name = frame.text ? 'card' : 'blank card';
      if (last?.name === name) last.count += 1; else out.push({ name, count: 1 });
    } else if (last && 'to' in last && frame.counter === last.to + 1) last.to += 1;
    else out.push({ from: frame.counter, to: frame.counter });
  }
  return out.map((run) => ('name' in run ? `${run.name}×${run.count}` : run.from === run.to ? `${run.from}` : `${run.from}-${run.to}`));
}
export const expectedFrames = (rate, [start, end]) => {
  const list = [];
  for (let n = Math.floor(start * rate); n < Math.ceil(end * rate); n++) list.push(n);
  return list;
};

// Reads a video file back: each frame as a title card (its top row plain,
// with light text across its middle) or as the counter its stripes carry.
export function readReel(bytes, extension) {
  const folder = mkdtempSync(path.join(tmpdir(), 'reel-'));
  try {
    const file = path.join(folder, 'reel.' + extension);
    writeFileSync(file, bytes);
    const probe = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-count_frames', '-show_entries',
      'stream=codec_type,codec_name,nb_read_frames:format=duration', '-of', 'json', file], { stdio: ['ignore', 'pipe', 'ignore'] }).toString());
    // Every frame as it is stored, none dropped or repeated to a fixed rate.
    const raw = execFileSync('ffmpeg', ['-v', 'error', '-i', file, '-fps_mode', 'passthrough', '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'],
      { maxBuffer: 1 << 29, stdio: ['ignore', 'pipe', 'ignore'] });
    const size = WIDTH * HEIGHT * 3;
    const frames = [];
    for (let at = 0; at + size <= raw.length; at += size) {
      // The stripes and the card are grey: green stands for their lightness.
      const pixel = (x, y) => raw[at + (y * WIDTH + x) * 3 + 1];
      const top = Array.from({ length: WIDTH }, (_, x) => pixel(x, 5));
      let yellow = 0;
      for (let i = at; i < at + size; i += 3) if (raw[i] > 160 && raw[i + 1] > 160 && raw[i + 2] < 90) yellow += 1;
      const drawn = yellow > 20;
      if (Math.max(...top) < 100) {
        const middle = Array.from({ length: WIDTH }, (_, x) => pixel(x, HEIGHT / 2));
        frames.push({ card: true, text: Math.max(...middle) > 150, drawn });
      } else {
        let counter = 0;
        for (let bit = 0; bit < 8; bit++) if (pixel(bit * 20 + 10, 5) > 128) counter += 1 << bit;
        // A caption: rows of the lower half where the stripes white at the
        // top lie under a dark band, and light text between its first and last.
        const white = top.map((value, x) => (value > 128 ? x : -1)).filter((x) => x >= 0);
        const band = [];
        for (let y = HEIGHT / 2; y < HEIGHT; y++) {
          if (white.filter((x) => pixel(x, y) < 110).length >= white.length * 0.6) band.push(y);
        }
        let text = 0;
        for (let y = band[0] ?? HEIGHT; y <= (band.at(-1) ?? -1); y++) {
          for (let x = 0; x < WIDTH; x++) if (pixel(x, y) > 170) text += 1;
        }
        frames.push({ counter, drawn, captioned: band.length >= 8 && text > 10 });
      }
    }
    const ends = (stream) => {
      const packets = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-select_streams', stream, '-show_entries',
        'packet=pts_time,duration_time', '-of', 'json', file], { stdio: ['ignore', 'pipe', 'ignore'] }).toString()).packets;
      return Math.max(...packets.map((p) => Number(p.pts_time) + Number(p.duration_time || 0)));
    };
    const audio = probe.streams.some((s) => s.codec_type === 'audio') ? ends('a:0') : null;
    return { probe, frames, duration: Number(probe.format.duration), audio, video: ends('v:0') };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The formats this browser encodes, as the page would ask.
export const formatsEncoded = (page) => page.evaluate(async () => {
  if (typeof VideoEncoder === 'undefined') return [];
  const video = (codec) => VideoEncoder.isConfigSupported({ codec, width: 160, height: 90, bitrate: 1e6 }).then((r) => r.supported, () => false);
  const audio = (codec) => AudioEncoder.isConfigSupported({ codec, sampleRate: 48000, numberOfChannels: 2, bitrate: 128000 }).then((r) => r.supported, () => false);
  const found = [];
  // MP4 takes Opus where AAC is missing, as the page does when MP4 is chosen.
  if (await video('avc1.42001f') && (await audio('mp4a.40.2') || await audio('opus'))) found.push('mp4');
  if ((await video('vp09.00.10.08') || await video('vp8')) && await audio('opus')) found.push('webm');
  return found;
});


// The reel holds each range's frames once in order, the second item's 1 s
// card between, lasts their sum to a frame, and its sound keeps to its picture.
export function assertReel(reel, source, format) {
  const expected = [
    ...expectedFrames(source.rate, source.ranges[0]).map((counter) => ({ counter })),
    ...Array.from({ length: Math.round(source.rate) }, () => ({ card: true, text: true })),
    ...expectedFrames(source.rate, source.ranges[1]).map((counter) => ({ counter })),
    ...expectedFrames(source.rate, source.ranges[2]).map((counter) => ({ counter })),
  ];
  assert.deepEqual(runs(reel.frames), runs(expected), format);
  const videoStream = reel.probe.streams.find((s) => s.codec_type === 'video');
  assert.equal(Number(videoStream.nb_read_frames), expected.length, format);
  const length = source.ranges.reduce((sum, [start, end]) => sum + end - start, 1);
  assert.ok(Math.abs(reel.video - length) <= 1 / source.rate + 0.001, `${format}: video ${reel.video} s against ${length} s`);
  if (source.sound) assert.ok(Math.abs(reel.audio - reel.video) <= 0.05, `${format}: audio ${reel.audio} s, video ${reel.video} s`);
}
