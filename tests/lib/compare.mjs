// Two videos compared: opening the view with a pair of local files, reading
// the frame counters burned into the compare fixtures, and the pictures shown.
// Only page.evaluate, page.$, page.click, argument-free waits and the
// keyboard are used, so Playwright and Puppeteer pages both work.
import path from 'node:path';
import { fixtures } from './browser.mjs';
import { openLocalFile, picturePixels, videoReady } from './gestures.mjs';

// The compare fixtures (tools/make-fixtures.sh): each frame's moment in
// 1/240 s as 16 blocks along the top; the 60 fps pair is 37 frames apart.
export const PAIR = {
  first: path.join(fixtures, 'count-60a.webm'),
  second: path.join(fixtures, 'count-60b.webm'),
  at25: path.join(fixtures, 'count-25.webm'),
  slow: path.join(fixtures, 'count-slow.webm'),
};
export const SECOND_VIDEO = '#stage .compare-second';

// Alt+C, held and pressed in steps, as both browser drivers take them.
export async function pressCompareKey(page) {
  await page.keyboard.down('Alt');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Alt');
  await page.evaluate(() => undefined);
}

export async function openCompare(page) {
  await pressCompareKey(page);
  await page.waitForFunction(() => document.querySelector('#stage').classList.contains('compare'));
}

// Waits until the video matching selector shows a picture at its time.
export const pictureShown = (page, selector) => videoReady(page, selector);

// The first video from a local file, the compare view open, the second from one too.
export async function openPair(page, first = PAIR.first, second = PAIR.second) {
  await openLocalFile(page, first);
  await openCompare(page);
  const input = await page.$('#stage .compare-bar input[type=file]');
  await (input.setInputFiles ? input.setInputFiles(second) : input.uploadFile(second));
  await pictureShown(page, SECOND_VIDEO);
}

// Plays both videos until each has presented 90 frames (so the page knows
// their frame lengths), then pauses them.
export function playBothAWhile(page) {
  return page.evaluate((chosen) => Promise.all(['#v', chosen].map((selector) => new Promise((resolve) => {
    const video = document.querySelector(selector);
    let first = null;
    const onFrame = (now, frame) => {
      first ??= frame.presentedFrames;
      if (frame.presentedFrames - first < 90) {
        video.requestVideoFrameCallback(onFrame);
      } else {
        video.pause();
        resolve();
      }
    };
    video.requestVideoFrameCallback(onFrame);
    video.play();
  }))), SECOND_VIDEO);
}

// Pauses one video (a selector) at seconds and waits for the frame there.
export function pauseVideoAt(page, selector, seconds) {
  return page.evaluate(({ chosen, time }) => new Promise((resolve) => {
    const video = document.querySelector(chosen);
    video.pause();
    video.addEventListener('seeked', () => resolve(video.currentTime), { once: true });
    video.currentTime = time;
  }), { chosen: selector, time: seconds });
}

// Waits until neither video seeks and both have their picture.
export function bothSettled(page) {
  return page.evaluate((chosen) => new Promise((resolve) => {
    const check = () => {
      const settled = ['#v', chosen].every((selector) => {
        const video = document.querySelector(selector);
        return !video.seeking && video.readyState >= 2;
      });
      if (settled) resolve();
      else setTimeout(check, 10);
    };
    check();
  }), SECOND_VIDEO);
}

// The moment each video shows, read from its frame's blocks (1/240 s).
export async function shownCounters(page) {
  await bothSettled(page);
  return page.evaluate((chosen) => ['#v', chosen].map((selector) => {
    const video = document.querySelector(selector);
    const { videoWidth: width, videoHeight: height } = video;
    const pen = new OffscreenCanvas(width, height).getContext('2d');
    pen.drawImage(video, 0, 0);
    const block = Math.floor(width / 16);
    const row = pen.getImageData(0, Math.floor(height / 8), width, 1).data;
    let moment = 0;
    for (let bit = 0; bit < 16; bit += 1) {
      if (row[(bit * block + Math.floor(block / 2)) * 4] > 128) moment += 2 ** bit;
    }
    return moment;
  }), SECOND_VIDEO);
}

// Where a point of a video's frame (fractions of it) lies on the page,
// through the video's box and its object-fit, as fractions of the viewport.
export function framePlaces(page, selector, points) {
  return page.evaluate(({ chosen, fractions }) => {
    const video = document.querySelector(chosen);
    const box = video.getBoundingClientRect();
    const pick = getComputedStyle(video).objectFit === 'contain' ? Math.min : Math.max;
    const scale = pick(box.width / video.videoWidth, box.height / video.videoHeight);
    const [w, h] = [video.videoWidth * scale, video.videoHeight * scale];
    const left = box.left + (box.width - w) / 2;
    const top = box.top + (box.height - h) / 2;
    return fractions.map(([fx, fy]) => [(left + fx * w) / innerWidth, (top + fy * h) / innerHeight]);
  }, { chosen: selector, fractions: points });
}

// The page's pixels (RGBA) at points of the page, fractions of the viewport.
export async function screenPixels(page, points) {
  const shot = await page.screenshot();
  return (await picturePixels(page, shot, points)).pixels;
}

// The page's pixels at points of a video's frame.
export async function pixelsOnFrame(page, selector, points) {
  return screenPixels(page, await framePlaces(page, selector, points));
}

// The compare fixtures' colours below the blocks: the first reddish, the
// second bluish (as the browser shows them, give or take).
export function hueOf([r, , b]) {
  if (r > b + 40) return 'first';
  if (b > r + 40) return 'second';
  return 'mixed';
}

// Presses "Sync here" and waits until both videos stand at their frames.
export async function syncPair(page) {
  await page.click('#stage .compare-bar button[aria-label="Sync here"]');
  await page.waitForFunction(() => document.querySelector('#stage .compare-offset').textContent.startsWith('In sync'));
  await bothSettled(page);
}

// While both play, the media times of the frames each shows, paired as
// they are on the screen together: at each of count frames of the second
// (or, given seconds, each of its frames for that long), the first's frame
// shown by then. Gives what shown makes of each pair.
export async function framesSideBySide(page, count, shown, { seconds = null } = {}) {
  const pairs = await page.evaluate(({ chosen, frames, ms }) => new Promise((resolve) => {
    const first = document.querySelector('#v');
    const second = document.querySelector(chosen);
    const firstShown = [];
    const secondShown = [];
    const end = ms === null ? Infinity : performance.now() + ms;
    let done = false;
    const finish = () => {
      done = true;
      // Callbacks of one rendering step run in either order and share its
      // now: the frames go together by the step they were painted in. Firefox
      // calls each video back in steps of its own, so there the first's time
      // between its frames before and after is the one on the screen with it.
      // Firefox now and then tells of a frame well ahead and then of the one
      // due: a frame followed by an earlier one while playing was never shown.
      const shownFrames = (list) => list.filter(([, time], i) => i + 1 >= list.length || list[i + 1][1] >= time);
      firstShown.splice(0, firstShown.length, ...shownFrames(firstShown));
      secondShown.splice(0, secondShown.length, ...shownFrames(secondShown));
      const firstAt = (at) => {
        const next = firstShown.findIndex(([when]) => when > at + 1);
        const before = firstShown[(next < 0 ? firstShown.length : next) - 1];
        const after = next < 0 ? null : firstShown[next];
        if (!before || !after || before[0] >= at - 1 || after[1] < before[1]) return before?.[1];
        return before[1] + (after[1] - before[1]) * (at - before[0]) / (after[0] - before[0]);
      };
      resolve(secondShown.map(([at, time]) => [firstAt(at), time]).filter(([firstTime]) => firstTime !== undefined));
    };
    const watch = (video, list) => {
      const onFrame = (now, frame) => {
        if (done) return;
        // Frames whose callbacks share a rendering step's now are painted together;
        // Firefox's expectedDisplayTime is now or a refresh after it, as it happens.
        if (!first.paused && !second.paused) list.push([now, frame.mediaTime]);
        if (secondShown.length >= frames || now > end) finish();
        else video.requestVideoFrameCallback(onFrame);
      };
      video.requestVideoFrameCallback(onFrame);
    };
    watch(first, firstShown);
    watch(second, secondShown);
    // What was found by then, should the pair stop before; the test says what is missing.
    setTimeout(finish, Math.max(30000, (ms ?? 0) + 10000));
  }), { chosen: SECOND_VIDEO, frames: seconds === null ? count : 1e9, ms: seconds === null ? null : seconds * 1000 });
  if (seconds === null && pairs.length < count / 2) throw new Error(`only ${pairs.length} of ${count} frames shown side by side`);
  return pairs.map(shown);
}
