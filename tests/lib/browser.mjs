// Starts the system's Chromium and opens the player page with every outside
// address answered from tests/fixtures, so nothing ever reaches the internet.
import { chromium } from 'playwright-core';
import { readFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { root } from './launcher.mjs';

export const fixtures = path.join(root, 'tests/fixtures');

// The outside addresses the page names, and a made-up media host for clips a
// user types in.
export const DEMO_CLIP = 'https://interactive-examples.mdn.mozilla.net/media/cc0-videos/flower.mp4';
export const SECOND_CLIP = 'https://test-videos.co.uk/vids/jellyfish/mp4/h264/720/Jellyfish_720_10s_5MB.mp4';
export const EMBED_ENDPOINT = 'https://www.youtube-nocookie.com/embed/';
export const MEDIA_HOST = 'https://media.example/';

// Paths on the made-up host; any other path there answers 404. Debian's
// Chromium has no H.264, so the WebM clip stands in for the MP4 addresses.
// /silent.webm it never answers.
const MEDIA = {
  '/clip.webm': 'clip.webm',
  '/clip.mp4': 'clip.webm',
  '/live.webm': 'live.webm',
  '/count-60b.webm': 'count-60b.webm',
};
const SILENT = '/silent.webm';

const EMBED_STUB = '<!doctype html><html><head><meta charset="utf-8"><title>embed</title></head>'
  + '<body style="margin:0;background:#222;color:#eee">embedded player stub</body></html>';

// The first of names on PATH, or the file the environment variable variable names.
export function findBrowser(variable, names) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      if (existsSync(file)) return file;
    }
  }
  throw new Error(`no ${names[0]} on PATH; name one with ${variable}`);
}

export function launchBrowser({ headless = true } = {}) {
  return chromium.launch({
    executablePath: findBrowser('CHROMIUM', ['chromium', 'chromium-browser']),
    headless,
    args: [
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--no-first-run',
      '--disable-sync',
      '--disable-quic',
      '--autoplay-policy=no-user-gesture-required',
    ],
  });
}

const cache = new Map();
function fixture(name) {
  if (!cache.has(name)) cache.set(name, readFileSync(path.join(fixtures, name)));
  return cache.get(name);
}

// Media seeks, and "#t=3", only work when byte ranges are answered. Gives
// the answer to a request for body with the given Range header, if any.
export function mediaAnswer(rangeHeader, body, contentType) {
  const range = /^bytes=(\d*)-(\d*)$/.exec(rangeHeader ?? '');
  if (!range) {
    return { status: 200, headers: { 'content-type': contentType, 'accept-ranges': 'bytes' }, body };
  }
  const start = range[1] === '' ? Math.max(0, body.length - Number(range[2])) : Number(range[1]);
  const end = range[1] !== '' && range[2] !== '' ? Math.min(Number(range[2]), body.length - 1) : body.length - 1;
  if (start >= body.length || start > end) {
    return { status: 416, headers: { 'content-range': `bytes */${body.length}` }, body: Buffer.alloc(0) };
  }
  return {
    status: 206,
    headers: {
      'content-type': contentType,
      'accept-ranges': 'bytes',
      'content-range': `bytes ${start}-${end}/${body.length}`,
    },
    body: body.subarray(start, end + 1),
  };
}

export function fulfillMedia(route, body, contentType) {
  return route.fulfill(mediaAnswer(route.request().headers().range, body, contentType));
}

// The lists of requests seen, by kind, that routing fills in.
export function requestsSeen() {
  return { media: [], embeds: [], skins: [], unexpected: [] };
}

// How the test browser answers a request for href with the given Range
// header, the page at origin being the launcher: 'continue' (to the
// launcher), 'abort', 'hold' (no answer ever), or an answer ({ status, headers, body }). Notes the
// request in seen. The launcher's origin goes through (skin pictures noted on
// the way), and so do the origins of media servers on this machine named in
// through (their clips noted as media); the known outside addresses get
// fixtures, and anything else is aborted.
export function answerFor(href, range, origin, seen, through = []) {
  const url = new URL(href);
  if (url.origin === origin) {
    if (url.pathname.startsWith('/skins/')) seen.skins.push(url.href);
    return 'continue';
  }
  if (through.includes(url.origin)) {
    seen.media.push(url.href);
    return 'continue';
  }
  const address = url.origin + url.pathname;
  if (address === DEMO_CLIP || address === SECOND_CLIP) {
    seen.media.push(url.href);
    return mediaAnswer(range, fixture('clip.webm'), 'video/webm');
  }
  if (url.origin + '/' === MEDIA_HOST) {
    seen.media.push(url.href);
    if (url.pathname === SILENT) return 'hold';
    const name = MEDIA[url.pathname];
    if (!name) return { status: 404, headers: { 'content-type': 'text/plain' }, body: Buffer.from('not found') };
    return mediaAnswer(range, fixture(name), 'video/webm');
  }
  if (url.href.startsWith(EMBED_ENDPOINT)) {
    seen.embeds.push(url.href);
    return { status: 200, headers: { 'content-type': 'text/html; charset=utf-8' }, body: Buffer.from(EMBED_STUB) };
  }
  seen.unexpected.push(url.href);
  return 'abort';
}

// Routes every request of the context as answerFor says and gives the lists
// of requests seen. pageHeaders are added to the launcher's answers for
// documents (a Permissions-Policy, say).
export async function routeFixtures(context, origin, { pageHeaders = null, through = [] } = {}) {
  const seen = requestsSeen();
  await context.route('**/*', async (route) => {
    const request = route.request();
    const answer = answerFor(request.url(), request.headers().range, origin, seen, through);
    if (answer === 'hold') return;
    if (answer === 'abort') return route.abort('blockedbyclient');
    if (answer !== 'continue') return route.fulfill(answer);
    if (pageHeaders && request.resourceType() === 'document') {
      const response = await route.fetch();
      return route.fulfill({ response, headers: { ...response.headers(), ...pageHeaders } });
    }
    return route.continue();
  });
  return seen;
}

// For pictures of the page: lets through only the launcher's own origin and
// the demo clip, answered with the stand-in clip; nothing leaves the machine.
export function routeDemoClipOnly(context, origin, clip) {
  return context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.origin === origin) return route.continue();
    if (url.origin + url.pathname === DEMO_CLIP) return fulfillMedia(route, clip, 'video/webm');
    return route.abort('blockedbyclient');
  });
}

// Opens the page at server.url with the given query (a string such as
// "?theme=nord", or null for the launch URL as it is) in a fresh context.
// Console errors and page errors, unhandled rejections among them, are kept.
// beforeLoad, a function, runs in the page before any of its scripts;
// hasTouch gives the page a touch screen; device holds further options of
// the context (isMobile, deviceScaleFactor and the like); through names the
// origins of media servers on this machine that the page may reach.
export async function openPlayer(browser, server, query = null,
  { viewport = { width: 1280, height: 900 }, pageHeaders = null, beforeLoad = null, hasTouch = false, device = {}, through = [] } = {}) {
  const context = await browser.newContext({ viewport, hasTouch, ...device });
  const origin = new URL(server.url).origin;
  const seen = await routeFixtures(context, origin, { pageHeaders, through });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.addInitScript(() => {
    window.addEventListener('unhandledrejection', (event) => {
      console.error(`unhandled rejection: ${event.reason}`);
    });
  });
  if (beforeLoad) await page.addInitScript(beforeLoad);
  const url = query === null ? server.url : `${origin}/${query}`;
  await page.goto(url, { waitUntil: 'load' });
  return { context, page, seen, problems, origin, close: () => context.close() };
}
