// One launcher and one browser per test file; each test opens the page in a
// fresh browser context and closes it when it ends.
import { before, after } from 'node:test';
import { startServer } from '../lib/launcher.mjs';
import { launchBrowser, openPlayer } from '../lib/browser.mjs';

export function playerSuite() {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });
  return {
    // query: "?theme=nord" and the like, or null for the launch URL itself.
    async open(t, query = null, options) {
      const player = await openPlayer(browser, server, query, options);
      t.after(() => player.close());
      return player;
    },
  };
}

// Resolves once the stage's video has a picture to show at its current time.
export function videoReady(page) {
  return page.waitForFunction(() => {
    const video = document.querySelector('#v');
    return video.readyState >= 2 && !video.seeking;
  });
}

// Pauses the video and moves it to the given time, waiting until the seek lands.
export function pauseAt(page, seconds) {
  return page.evaluate((time) => new Promise((resolve) => {
    const video = document.querySelector('#v');
    video.pause();
    video.addEventListener('seeked', () => resolve(video.currentTime), { once: true });
    video.currentTime = time;
  }), seconds);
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
  return page.textContent('#note');
}
