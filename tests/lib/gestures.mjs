// What a user does on the player page, one helper per gesture, and the
// readings tests take afterwards. Waits follow the video's own events, never
// a pause. Only page.evaluate, page.click, page.$ and page.mouse/keyboard are
// used, so Playwright and Puppeteer pages both work (downloads: Playwright).
import { readFile } from 'node:fs/promises';

// Resolves once the stage's video (or the one selector names) has a picture to show at its current time.
export function videoReady(page, selector = '#v') {
  return page.evaluate((chosen) => new Promise((resolve) => {
    const video = document.querySelector(chosen);
    const check = () => {
      if (video.readyState < 2 || video.seeking) return;
      for (const type of ['loadeddata', 'seeked', 'canplay']) video.removeEventListener(type, check);
      resolve();
    };
    for (const type of ['loadeddata', 'seeked', 'canplay']) video.addEventListener(type, check);
    check();
  }), selector);
}

// Resolves once the video is playing with data to go on.
export function playing(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const video = document.querySelector('#v');
    const types = ['playing', 'play', 'canplay', 'canplaythrough', 'timeupdate'];
    const check = () => {
      if (video.paused || video.readyState < 3) return;
      for (const type of types) video.removeEventListener(type, check);
      resolve();
    };
    for (const type of types) video.addEventListener(type, check);
    check();
  }));
}

// Resolves once the video plays on, past seconds of the clip.
export function playingPast(page, seconds) {
  return page.evaluate((from) => new Promise((resolve) => {
    const video = document.querySelector('#v');
    const check = () => {
      if (video.paused || video.readyState < 3 || video.seeking || video.currentTime < from) return;
      video.removeEventListener('timeupdate', check);
      resolve();
    };
    video.addEventListener('timeupdate', check);
    check();
  }), seconds);
}

// Pauses the video and seeks it to seconds; gives the time where the seek landed.
export function pauseAt(page, seconds) {
  return page.evaluate((time) => new Promise((resolve) => {
    const video = document.querySelector('#v');
    video.pause();
    video.addEventListener('seeked', () => resolve(video.currentTime), { once: true });
    video.currentTime = time;
  }), seconds);
}

// Does act(page) and waits for the seek it causes to land and its frame to
// reach the screen: the picture may come a moment after the seek's end. A
// seek that shows no new frame (a step gone wrong) is let go 3 s after it.
export async function shownAfter(page, act) {
  await page.evaluate(() => {
    const video = document.querySelector('#v');
    const landed = new Promise((resolve) => video.addEventListener('seeked', resolve, { once: true }));
    window.testFrameShown = Promise.all([landed, Promise.race([
      new Promise((resolve) => video.requestVideoFrameCallback(resolve)),
      landed.then(() => new Promise((resolve) => setTimeout(resolve, 3000))),
    ])]);
  });
  await act(page);
  await page.evaluate(() => window.testFrameShown);
}

// Does act(page) (a click, a key) and gives the time where the seek it causes lands.
// The listener is in place before act begins: a seek that lands at once is
// not missed on a busy machine.
export async function seekBy(page, act) {
  await page.evaluate(() => {
    const video = document.querySelector('#v');
    window.testSeekLanded = new Promise((resolve) => {
      video.addEventListener('seeked', () => resolve(video.currentTime), { once: true });
    });
  });
  await act(page);
  return page.evaluate(() => window.testSeekLanded);
}

// Presses key (Playwright's names: ' ', 'k', 'ArrowLeft', 'ControlOrMeta+z')
// and returns once the page has handled it.
export async function pressKey(page, key) {
  await page.keyboard.press(key);
  await page.evaluate(() => undefined);
}

// Presses the key at a place on the keyboard (code: 'Digit1') as another
// layout types it (key: '&' on AZERTY), with modifiers held ({ ctrlKey: true }).
// The page sends it itself, as no browser driver switches layouts.
export async function pressOnLayout(page, key, code, modifiers = {}) {
  await page.evaluate((press) => {
    const target = document.activeElement ?? document.body;
    for (const type of ['keydown', 'keyup']) target.dispatchEvent(new KeyboardEvent(type, { ...press, bubbles: true, cancelable: true }));
  }, { key, code, ...modifiers });
}

// Ways to do one thing: a button and a key, for tables of triggers.
export const clickOn = (selector, name = selector) => ({ name: `the ${name} button`, act: (page) => page.click(selector) });
export const keyPress = (key, name = key === ' ' ? 'Space' : key) => ({ name: `the ${name} key`, act: (page) => pressKey(page, key) });

// The box of the drawing surface over the stage, in page pixels.
export async function surfaceBox(page) {
  const box = await (await page.$('#stage canvas')).boundingBox();
  return { ...box, at: ([fx, fy]) => [box.x + fx * box.width, box.y + fy * box.height] };
}

// Draws one stroke through points, fractions of the drawing surface's box
// (they may lie outside it); steps is the pointer moves between two points.
export async function drawStroke(page, points, { steps = 6 } = {}) {
  const box = await surfaceBox(page);
  await page.mouse.move(...box.at(points[0]));
  await page.mouse.down();
  for (const point of points.slice(1)) await page.mouse.move(...box.at(point), { steps });
  await page.mouse.up();
}

// Does act(page) and gives the file it downloads: its suggested name and bytes.
export async function download(page, act) {
  const started = page.waitForEvent('download');
  await act(page);
  const file = await started;
  return { name: file.suggestedFilename(), bytes: await readFile(await file.path()) };
}

export function videoState(page) {
  return page.evaluate(() => {
    const video = document.querySelector('#v');
    return {
      src: video.currentSrc || video.src,
      time: video.currentTime,
      paused: video.paused,
      muted: video.muted,
      volume: video.volume,
      rate: video.playbackRate,
    };
  });
}

export function noteText(page) {
  return page.evaluate(() => document.querySelector('#note').textContent);
}

// Pixels (RGBA arrays) of the drawing surface under points, fractions of it.
export function surfacePixels(page, points) {
  return page.evaluate((fractions) => {
    const canvas = document.querySelector('#stage canvas');
    const pen = canvas.getContext('2d');
    return fractions.map(([fx, fy]) => Array.from(
      pen.getImageData(Math.floor(fx * canvas.width), Math.floor(fy * canvas.height), 1, 1).data));
  }, points);
}

// How many pixels of the drawing surface are not transparent.
export function drawnPixelCount(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('#stage canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let count = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 0) count += 1;
    return count;
  });
}

// A digest of the whole drawing surface, to tell pictures apart exactly.
export function surfaceDigest(page) {
  return page.evaluate(async () => {
    const canvas = document.querySelector('#stage canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  });
}

// Picks the local video file at filePath and waits until its picture shows.
export async function openLocalFile(page, filePath) {
  // Playwright's file input takes setInputFiles, Puppeteer's uploadFile.
  const input = await page.$('#file');
  await (input.setInputFiles ? input.setInputFiles(filePath) : input.uploadFile(filePath));
  await page.waitForFunction(() => document.querySelector('#v').src.startsWith('blob:'));
  await videoReady(page);
}

// A picture file's size and its pixels (RGBA, unpremultiplied) at points,
// fractions of it, as the browser decodes it.
export function picturePixels(page, bytes, points) {
  return page.evaluate(async ({ data, fractions }) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))]),
      { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const pen = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    pen.drawImage(bitmap, 0, 0);
    return {
      size: [bitmap.width, bitmap.height],
      pixels: fractions.map(([fx, fy]) => Array.from(
        pen.getImageData(Math.floor(fx * bitmap.width), Math.floor(fy * bitmap.height), 1, 1).data)),
    };
  }, { data: bytes.toString('base64'), fractions: points });
}

// The video's own frame at points, fractions of it, read straight from the video.
export function framePixels(page, points) {
  return page.evaluate((fractions) => {
    const video = document.querySelector('#v');
    const pen = new OffscreenCanvas(video.videoWidth, video.videoHeight).getContext('2d');
    pen.drawImage(video, 0, 0);
    return fractions.map(([fx, fy]) => Array.from(
      pen.getImageData(Math.floor(fx * video.videoWidth), Math.floor(fy * video.videoHeight), 1, 1).data));
  }, points);
}

// Where the drawings lie on the picture: the box of the surface's drawn
// pixels (alpha over half) as fractions of the video's frame, [left, top,
// right, bottom], through the video's box and its object-fit; null where
// nothing is drawn.
export function drawnOnFrame(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('#stage canvas');
    const video = document.querySelector('#v');
    const { width, height } = canvas;
    const { data } = canvas.getContext('2d').getImageData(0, 0, width, height);
    let [left, top, right, bottom] = [Infinity, Infinity, -Infinity, -Infinity];
    for (let y = 0; y < height; y += 1) {
      for (let x = 0; x < width; x += 1) {
        if (data[(y * width + x) * 4 + 3] > 128) {
          left = Math.min(left, x);
          right = Math.max(right, x + 1);
          top = Math.min(top, y);
          bottom = Math.max(bottom, y + 1);
        }
      }
    }
    if (left === Infinity) return null;
    const surface = canvas.getBoundingClientRect();
    const box = video.getBoundingClientRect();
    const pick = getComputedStyle(video).objectFit === 'contain' ? Math.min : Math.max;
    const scale = pick(box.width / video.videoWidth, box.height / video.videoHeight);
    const [shownWidth, shownHeight] = [video.videoWidth * scale, video.videoHeight * scale];
    const frameX = (x) => (surface.left + x * surface.width / width - (box.left + (box.width - shownWidth) / 2)) / shownWidth;
    const frameY = (y) => (surface.top + y * surface.height / height - (box.top + (box.height - shownHeight) / 2)) / shownHeight;
    return [frameX(left), frameY(top), frameX(right), frameY(bottom)];
  });
}

// The box of a picture file's drawn pixels (alpha over half) as fractions of it.
export function drawnOnPicture(page, bytes) {
  return page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))]),
      { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const { width, height } = bitmap;
    const pen = new OffscreenCanvas(width, height).getContext('2d');
    pen.drawImage(bitmap, 0, 0);
    const pixels = pen.getImageData(0, 0, width, height).data;
    let [left, top, right, bottom] = [Infinity, Infinity, -Infinity, -Infinity];
    for (let y = 0; y < height; y += 1) {
      for (let x = 0; x < width; x += 1) {
        if (pixels[(y * width + x) * 4 + 3] > 128) {
          left = Math.min(left, x);
          right = Math.max(right, x + 1);
          top = Math.min(top, y);
          bottom = Math.max(bottom, y + 1);
        }
      }
    }
    return left === Infinity ? null : [left / width, top / height, right / width, bottom / height];
  }, bytes.toString('base64'));
}
