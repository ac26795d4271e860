// Clips as the page exports them: a drawing to find in them, and what a
// video makes of the file. Both work in Chromium and in Firefox.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pressKey, drawStroke } from './gestures.mjs';

// A solid band of thick red zigzags across the middle of the picture.
const BAND = { left: 0.35, right: 0.65, top: 0.4, bottom: 0.6 };
export async function drawBand(page) {
  await pressKey(page, 'x');
  await pressKey(page, 'w');
  const rows = 12;
  const points = Array.from({ length: rows + 1 }, (_, row) => [row % 2 ? BAND.left : BAND.right,
    BAND.top + row * (BAND.bottom - BAND.top) / rows]);
  await drawStroke(page, points, { steps: 4 });
}

// Plays the file's bytes in a video of the page: its length, how far it can
// be seeked, and the colour in the middle of the frame at 1 s.
export function inspectClip(page, bytes, type) {
  return page.evaluate(async ({ data, mime }) => {
    const video = document.createElement('video');
    video.muted = true;
    video.src = URL.createObjectURL(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], { type: mime }));
    await new Promise((resolve, reject) => {
      video.addEventListener('loadeddata', resolve, { once: true });
      video.addEventListener('error', () => reject(new Error('the clip does not play')), { once: true });
    });
    const seeked = new Promise((resolve) => video.addEventListener('seeked', resolve, { once: true }));
    video.currentTime = 1;
    await seeked;
    // The picture of the frame sought may come a moment after.
    if (video.readyState < 2) await new Promise((resolve) => video.addEventListener('canplay', resolve, { once: true }));
    const pen = new OffscreenCanvas(video.videoWidth, video.videoHeight).getContext('2d');
    // A busy browser may hand over the frame's picture a few frames late: until then it reads as nothing.
    let middle = [0, 0, 0, 0];
    for (let tries = 0; tries < 20 && middle[3] === 0; tries += 1) {
      if (tries) await new Promise((resolve) => requestAnimationFrame(resolve));
      pen.drawImage(video, 0, 0);
      middle = Array.from(pen.getImageData(video.videoWidth / 2, video.videoHeight / 2, 1, 1).data);
    }
    const played = video.play().then(() => true, () => false);
    return {
      duration: video.duration,
      seekable: video.seekable.length ? [video.seekable.start(0), video.seekable.end(0)] : null,
      at: video.currentTime,
      size: [video.videoWidth, video.videoHeight],
      middle,
      plays: await played,
    };
  }, { data: bytes.toString('base64'), mime: type });
}

// A clip of the fixture with the band drawn: it plays, lasts its range within
// 0.2 s, seeks from its start to its end, and shows the band at 1 s.
export function assertBandClip(clip, seconds) {
  assert.ok(clip.plays, 'the clip plays');
  assert.ok(Math.abs(clip.duration - seconds) <= 0.2, `duration ${clip.duration}`);
  assert.ok(clip.seekable && clip.seekable[0] === 0 && Math.abs(clip.seekable[1] - clip.duration) < 0.05,
    `seekable ${clip.seekable}`);
  assert.ok(Math.abs(clip.at - 1) < 0.05, `seeked to ${clip.at}`);
  assert.deepEqual(clip.size, [160, 90]);
  const [r, g, b] = clip.middle;
  assert.ok(r > 180 && g < 90 && b < 90, `red in the middle: ${clip.middle}`);
}

// One frame of the file at seconds, decoded by ffmpeg, as RGB rows of the given width.
export function decodedFrame(bytes, seconds, width) {
  const folder = mkdtempSync(path.join(tmpdir(), 'pair-clip-'));
  try {
    const file = path.join(folder, 'pair.webm');
    writeFileSync(file, bytes);
    const probed = JSON.parse(execFileSync('ffprobe', ['-v', 'error', '-select_streams', 'v:0', '-show_entries', 'stream=width,height',
      '-of', 'json', file])).streams[0];
    const rows = Math.round(width * probed.height / probed.width);
    const raw = execFileSync('ffmpeg', ['-v', 'error', '-ss', String(seconds), '-i', file, '-frames:v', '1', '-vf', `scale=${width}:${rows}`,
      '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-']);
    return { at: ([fx, fy]) => [...raw.subarray((Math.floor(fy * rows) * width + Math.floor(fx * width)) * 3).subarray(0, 3)] };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
