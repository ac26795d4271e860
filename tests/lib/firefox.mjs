// Starts the system's Firefox over WebDriver BiDi and opens the player page
// with every outside address answered as in Chromium, from tests/fixtures.
import puppeteer from 'puppeteer-core';
import { answerFor, findBrowser, requestsSeen } from './browser.mjs';
import { VIDEO_NOTE } from './analysis.mjs';

export function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: findBrowser('FIREFOX', ['firefox-esr', 'firefox']),
    headless: true,
    extraPrefsFirefox: {
      // Started by the page, not by a user's gesture.
      'media.autoplay.default': 0,
      'media.autoplay.blocking_policy': 0,
      'full-screen-api.allow-trusted-requests-only': false,
    },
  });
}

// Opens the page at server.url with the given query (null for the launch URL
// itself) in a fresh context; through names the origins of media servers on
// this machine that the page may reach.
// Console errors and page errors are kept in problems.
export async function openPlayerInFirefox(browser, server, query = null, { viewport = { width: 1280, height: 900 }, through = [] } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const origin = new URL(server.url).origin;
  const seen = requestsSeen();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.setRequestInterception(true);
  // A request the page gave up meanwhile (a video whose source changed) is
  // gone by the time it is answered; that is no fault of the page.
  const unlessGone = (answering) => answering.catch((error) => {
    if (!/no such request/.test(error.message)) throw error;
  });
  page.on('request', (request) => {
    // The browser's own data: and blob: addresses never leave it.
    if (!/^https?:/.test(request.url())) return unlessGone(request.continue());
    const answer = answerFor(request.url(), request.headers().range, origin, seen, through);
    if (answer === 'hold') return undefined;
    if (answer === 'continue') return unlessGone(request.continue());
    if (answer === 'abort') return unlessGone(request.abort('blockedbyclient'));
    return unlessGone(request.respond({ status: answer.status, headers: answer.headers, body: answer.body }));
  });
  await page.goto(query === null ? server.url : `${origin}/${query}`, { waitUntil: 'load' });
  return { context, page, seen, problems, origin, close: () => context.close() };
}

// Imports a JSON project by replace, as the drawer's file picker would (the
// page's own picker, as Puppeteer picks no file for a hidden one), and
// resolves with what the note says of it, not a VIDEO_NOTE.
export function importInFirefox(page, name, text) {
  return page.evaluate((file) => new Promise((resolve) => {
    const line = document.querySelector('#note');
    const ofTheVideo = new RegExp(file.videoNote);
    const watch = new MutationObserver(() => {
      if (ofTheVideo.test(line.textContent)) return;
      watch.disconnect();
      resolve(line.textContent);
    });
    watch.observe(line, { childList: true, characterData: true, subtree: true });
    document.querySelector('#import-mode').value = 'replace';
    window.confirm = () => true;
    const input = document.querySelector('#import-file');
    const picked = new DataTransfer();
    picked.items.add(new File([file.text], file.name));
    input.files = picked.files;
    input.dispatchEvent(new Event('change'));
  }), { name, text, videoNote: VIDEO_NOTE.source });
}

// The page's downloads, kept in the page instead of saved: their names and
// contents, once the first has come.
export async function downloadInFirefox(page, act) {
  await page.evaluate(() => {
    window.downloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function keep() {
      if (!this.download) return click.call(this);
      window.downloads.push({ name: this.download, href: this.href });
    };
  });
  await act(page);
  await page.waitForFunction(() => window.downloads.length > 0, { timeout: 60000 });
  const { name, data, type } = await page.evaluate(async () => {
    const blob = await (await fetch(window.downloads[0].href)).blob();
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return { name: window.downloads[0].name, data: btoa(text), type: blob.type };
  });
  return { name, type, bytes: Buffer.from(data, 'base64') };
}
