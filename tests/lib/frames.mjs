// Frame steps on tests/fixtures/frames60.webm, whose frames carry their own
// number as eight black or white stripes: reading the frame shown from the
// video's pixels. Works in Chromium and in Firefox.
import path from 'node:path';
import { fixtures } from './browser.mjs';
import { pressKey, shownAfter } from './gestures.mjs';

export const FRAMES_60 = path.join(fixtures, 'frames60.webm');

// Does act(page), waits for the seek it causes to land and its frame to
// reach the screen, and gives the number of that frame, read from its pixels.
export async function frameAfter(page, act) {
  await shownAfter(page, act);
  return page.evaluate(() => {
    const video = document.querySelector('#v');
    const pen = new OffscreenCanvas(video.videoWidth, video.videoHeight).getContext('2d', { willReadFrequently: true });
    pen.drawImage(video, 0, 0);
    const stripe = video.videoWidth / 8;
    const row = pen.getImageData(0, Math.floor(video.videoHeight / 2), video.videoWidth, 1).data;
    let number = 0;
    for (let bit = 0; bit < 8; bit += 1) {
      if (row[Math.floor((bit + 0.5) * stripe) * 4] > 127) number += 2 ** bit;
    }
    return number;
  });
}

// Presses key count times and gives the frames shown after each press.
export async function framesVisited(page, key, count) {
  const visited = [];
  for (let i = 0; i < count; i += 1) visited.push(await frameAfter(page, (p) => pressKey(p, key)));
  return visited;
}
