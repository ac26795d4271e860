// The analysis layer at match scale: for each count of events over a
// 90-minute source, what a tag, a note edit, an undo, a filter and a list
// scroll cost until painted, the import's time, the DOM's size and the heap.
// Started by bench/analysis-scale with the clip's path.
import fs from 'node:fs';
import { startServer } from '../tests/lib/launcher.mjs';
import { launchBrowser, routeFixtures, mediaAnswer } from '../tests/lib/browser.mjs';

const MATCH = 'https://media.example/match-90min.webm';
const LENGTH = 5400;
const MAX_EVENTS = 10000;
const counts = (process.env.BENCH_COUNTS ?? '100,500,2000,10000').split(',').map(Number);
const tags = Number(process.env.BENCH_TAGS ?? 15);
const clip = fs.readFileSync(process.argv[2]);
const CODES = ['Goal', 'Shot', 'Save', 'Pass', 'Turnover', 'Foul', 'Set piece', 'Highlight', 'Note'];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const worst = (xs) => Math.max(...xs);

function csvOf(count) {
  const rows = ['start,end,code,note'];
  for (let i = 0; i < count; i++) {
    const start = (i + 0.5) * (LENGTH - 10) / count;
    rows.push(`${start.toFixed(3)},${(start + 8).toFixed(3)},${CODES[i % CODES.length]},${i % 3 ? '' : 'note ' + i}`);
  }
  return rows.join('\r\n') + '\r\n';
}

// Runs act in the page and resolves after the frame it caused was painted.
function painted(page, act, arg) {
  return page.evaluate(async ([source, value]) => {
    const run = new Function('value', source);
    const t0 = performance.now();
    run(value);
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return performance.now() - t0;
  }, [act, arg]);
}

const key = (k, code, extra = '') => `document.body.dispatchEvent(new KeyboardEvent('keydown', { key: '${k}', code: '${code}', bubbles: true, cancelable: true${extra} }))`;

async function measureCount(browser, server, count) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await routeFixtures(context, new URL(server.url).origin);
  await context.route(MATCH, (route) => route.fulfill(mediaAnswer(route.request().headers().range, clip, 'video/webm')));
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await page.goto(server.url, { waitUntil: 'load' });
  await page.fill('#url', MATCH);
  await page.click('#load');
  await page.waitForFunction((length) => Math.abs(document.querySelector('#v').duration - length) < 2, LENGTH);
  await page.evaluate(() => document.querySelector('#v').pause());
  if (await page.getAttribute('#drawer-toggle', 'aria-expanded') !== 'true') await page.click('#drawer-toggle');

  const importStart = Date.now();
  const told = page.evaluate(() => new Promise((resolve) => {
    new MutationObserver((_, watch) => { watch.disconnect(); resolve(); }).observe(document.querySelector('#note'), { childList: true, subtree: true, characterData: true });
  }));
  // At the most a source keeps, the tags that follow make up the count.
  await page.setInputFiles('#import-file', { name: 'match.csv', mimeType: 'text/csv', buffer: Buffer.from(csvOf(Math.min(count, MAX_EVENTS - tags))) });
  await told;
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const importMs = Date.now() - importStart;

  await page.evaluate(() => {
    window.benchLongTasks = [];
    new PerformanceObserver((list) => window.benchLongTasks.push(...list.getEntries().map((e) => e.duration))).observe({ type: 'longtask' });
  });
  const tagTimes = [];
  for (let i = 0; i < tags; i++) {
    await page.evaluate((t) => { document.querySelector('#v').currentTime = t; }, 600 + i * 60);
    await page.waitForFunction(() => !document.querySelector('#v').seeking);
    tagTimes.push(await painted(page, key('1', 'Digit1')));
    await page.waitForTimeout(1000);
  }
  const longTasks = await page.evaluate(() => window.benchLongTasks.filter((d) => d > 50).length);
  const noteTimes = [];
  for (let i = 0; i < 5; i++) {
    noteTimes.push(await painted(page, `const field = document.querySelector('#event-list .ev-note');
      field.value = 'edited ' + value; field.dispatchEvent(new Event('change', { bubbles: true }));`, i));
  }
  // Undoes the note edits.
  const undoTimes = [];
  for (let i = 0; i < 5; i++) undoTimes.push(await painted(page, key('z', 'KeyZ', ', ctrlKey: true')));
  const filterTimes = [];
  // One code's events alone, then all again.
  for (const code of ['Digit1', 'Digit0', 'Digit1', 'Digit0']) {
    filterTimes.push(await painted(page, key(code.slice(-1), code, ', ctrlKey: true, altKey: true')));
  }
  const scrollTimes = [];
  for (let i = 0; i < 10; i++) {
    scrollTimes.push(await painted(page, `const list = document.querySelector('#event-list'); list.scrollTop += list.clientHeight;`));
  }
  const nodes = await page.evaluate(() => document.getElementsByTagName('*').length);
  await session.send('HeapProfiler.collectGarbage');
  const { usedSize } = await session.send('Runtime.getHeapUsage');
  await context.close();
  return { count, tag: tagTimes, longTasks, undo: undoTimes, note: noteTimes, filter: filterTimes, scroll: scrollTimes, importMs, nodes, heap: usedSize };
}

const server = await startServer();
const browser = await launchBrowser();
const rows = [];
try {
  for (const count of counts) rows.push(await measureCount(browser, server, count));
} finally {
  await browser.close();
  await server.stop();
}
const ms = (xs) => `${median(xs).toFixed(1)} / ${worst(xs).toFixed(1)}`;
console.log(`Chromium, 1280x800, a ${LENGTH / 60}-minute source; times in ms to painted, median / worst\n`);
console.log('| events | tag | long tasks while tagging | note edit | undo | filter | list scroll | import | DOM nodes | JS heap |');
console.log('|---|---|---|---|---|---|---|---|---|---|');
for (const r of rows) {
  console.log(`| ${r.count} | ${ms(r.tag)} | ${r.longTasks} of ${tags} tags | ${ms(r.note)} | ${ms(r.undo)} | ${ms(r.filter)} | ${ms(r.scroll)} | ${r.importMs} ms | ${r.nodes} | ${(r.heap / 1e6).toFixed(1)} MB |`);
}
