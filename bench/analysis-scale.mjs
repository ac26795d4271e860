// The analysis layer at match scale, in Chromium and Firefox: for each count
// of events over a 90-minute source, what a tag, a note edit, an undo, a
// filter and a list scroll cost until painted, the import's time, the DOM's
// size and the heap. Started by bench/analysis-scale with the clip's path.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { startServer } from '../tests/lib/launcher.mjs';
import { launchBrowser, routeFixtures } from '../tests/lib/browser.mjs';
import { launchFirefox, openPlayerInFirefox } from '../tests/lib/firefox.mjs';

const LENGTH = 5400;
const MAX_EVENTS = 10000;
const counts = (process.env.BENCH_COUNTS ?? '100,500,2000,10000').split(',').map(Number);
const tags = Number(process.env.BENCH_TAGS ?? 30);
const browsers = (process.env.BENCH_BROWSERS ?? 'chromium,firefox').split(',');
const clip = path.resolve(process.argv[2]);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'analysis-scale-'));
const CODES = ['Goal', 'Shot', 'Save', 'Pass', 'Turnover', 'Foul', 'Set piece', 'Highlight', 'Note'];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const worst = (xs) => Math.max(...xs);

function csvFile(count) {
  const rows = ['start,end,code,note'];
  for (let i = 0; i < count; i++) {
    const start = (i + 0.5) * (LENGTH - 10) / count;
    rows.push(`${start.toFixed(3)},${(start + 8).toFixed(3)},${CODES[i % CODES.length]},${i % 3 ? '' : 'note ' + i}`);
  }
  const file = path.join(work, `match-${count}.csv`);
  fs.writeFileSync(file, rows.join('\r\n') + '\r\n');
  return file;
}

// Each browser's way to open the page, pick a file and read the heap.
const DRIVERS = {
  chromium: {
    launch: launchBrowser,
    async open(browser, server) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
      await routeFixtures(context, new URL(server.url).origin);
      const page = await context.newPage();
      const session = await context.newCDPSession(page);
      await page.goto(server.url, { waitUntil: 'load' });
      return {
        page,
        pick: (selector, file) => page.setInputFiles(selector, file),
        async heap() {
          await session.send('HeapProfiler.collectGarbage');
          return (await session.send('Runtime.getHeapUsage')).usedSize;
        },
        close: () => context.close(),
      };
    },
  },
  firefox: {
    launch: launchFirefox,
    async open(browser, server) {
      const { page, close } = await openPlayerInFirefox(browser, server, null, { viewport: { width: 1280, height: 800 } });
      return { page, pick: async (selector, file) => (await page.$(selector)).uploadFile(file), heap: async () => null, close };
    },
  },
};

// Resolves once check(arg) holds in the page.
function until(page, check, arg) {
  return page.evaluate(async ([source, value]) => {
    const holds = new Function('value', 'return (' + source + ')(value)');
    while (!holds(value)) await new Promise((resolve) => setTimeout(resolve, 20));
  }, [check.toString(), arg]);
}

// Runs act in the page and resolves after the frame it caused was painted.
function painted(page, act, arg = null) {
  return page.evaluate(async ([source, value]) => {
    const run = new Function('value', source);
    const t0 = performance.now();
    run(value);
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return performance.now() - t0;
  }, [act, arg]);
}

const key = (k, code, extra = '') => `document.body.dispatchEvent(new KeyboardEvent('keydown', { key: '${k}', code: '${code}', bubbles: true, cancelable: true${extra} }))`;

async function measureCount(driver, browser, server, count) {
  const { page, pick, heap, close } = await driver.open(browser, server);
  await pick('#file', clip);
  await until(page, (length) => Math.abs(document.querySelector('#v').duration - length) < 2, LENGTH);
  await page.evaluate(() => {
    document.querySelector('#v').pause();
    if (document.querySelector('#drawer-toggle').getAttribute('aria-expanded') !== 'true') document.querySelector('#drawer-toggle').click();
  });
  // The file's work opens once its length is known.
  await sleep(500);

  const told = page.evaluate(() => new Promise((resolve) => {
    new MutationObserver((_, watch) => { watch.disconnect(); resolve(); }).observe(document.querySelector('#note'), { childList: true, subtree: true, characterData: true });
  }));
  const importStart = Date.now();
  // At the most a source keeps, the tags that follow make up the count.
  await pick('#import-file', csvFile(Math.min(count, MAX_EVENTS - tags)));
  await told;
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const importMs = Date.now() - importStart;
  // The import's own save (within half a second, when the page is idle) is not the tags'.
  await sleep(2000);

  await page.evaluate(() => {
    // Each as [start, duration], and the second after each tag, as [start, end].
    window.benchLongTasks = [];
    window.benchTagging = [];
    if (PerformanceObserver.supportedEntryTypes.includes('longtask')) {
      new PerformanceObserver((list) => window.benchLongTasks.push(...list.getEntries().map((e) => [e.startTime, e.duration])))
        .observe({ type: 'longtask' });
    } else {
      // Firefox has no long-task entries: a gap of over 50 ms between the
      // ticks of a short timer is the page held up that long.
      let last = performance.now();
      const tick = () => {
        const now = performance.now();
        window.benchLongTasks.push([last, now - last]);
        last = now;
        window.benchTicks = setTimeout(tick, 10);
      };
      tick();
    }
  });
  const tagTimes = [];
  for (let i = 0; i < tags; i++) {
    // The seek's own work (its frame, the list and strip following it) is over before the key.
    await page.evaluate((t) => new Promise((resolve) => {
      const video = document.querySelector('#v');
      video.addEventListener('seeked', () => requestAnimationFrame(() => setTimeout(resolve, 100)), { once: true });
      video.currentTime = t;
    }), 600 + i * 60);
    const began = await page.evaluate(() => performance.now());
    tagTimes.push(await painted(page, key('1', 'Digit1')));
    await sleep(1000);
    await page.evaluate((start) => window.benchTagging.push([start, performance.now()]), began);
  }
  // Those of the tags and the second after each; the seeks between them are
  // the bench's own way of moving on (in Firefox, a seek through the long clip
  // holds the page some 60 ms as it lands).
  const longTasks = await page.evaluate(() => {
    clearTimeout(window.benchTicks);
    return window.benchLongTasks.filter(([start, duration]) => duration > 50
      && window.benchTagging.some(([from, to]) => start >= from && start < to)).length;
  });
  const noteTimes = [];
  for (let i = 0; i < 5; i++) {
    noteTimes.push(await painted(page, `const field = document.querySelector('#event-list .ev-note');
      field.value = 'edited ' + value; field.dispatchEvent(new Event('change', { bubbles: true }));`, i));
  }
  // Undoes the note edits.
  const undoTimes = [];
  for (let i = 0; i < 5; i++) undoTimes.push(await painted(page, key('z', 'KeyZ', ', ctrlKey: true')));
  // One code's events alone, then all again.
  const filterTimes = [];
  for (const code of ['Digit1', 'Digit0', 'Digit1', 'Digit0']) {
    filterTimes.push(await painted(page, key(code.slice(-1), code, ', ctrlKey: true, altKey: true')));
  }
  const scrollTimes = [];
  for (let i = 0; i < 10; i++) {
    scrollTimes.push(await painted(page, `const list = document.querySelector('#event-list'); list.scrollTop += list.clientHeight;`));
  }
  const nodes = await page.evaluate(() => document.getElementsByTagName('*').length);
  const used = await heap();
  await close();
  return { count, tag: tagTimes, longTasks, undo: undoTimes, note: noteTimes, filter: filterTimes, scroll: scrollTimes, importMs, nodes, heap: used };
}

const ms = (xs) => `${median(xs).toFixed(1)} / ${worst(xs).toFixed(1)}`;
const server = await startServer();
try {
  console.log(`1280x800, a ${LENGTH / 60}-minute source; times in ms to painted, median / worst\n`);
  console.log('| browser | events | tag | long tasks while tagging | note edit | undo | filter | list scroll | import | DOM nodes | JS heap |');
  console.log('|---|---|---|---|---|---|---|---|---|---|---|');
  for (const name of browsers) {
    const driver = DRIVERS[name];
    const browser = await driver.launch();
    try {
      for (const count of counts) {
        const r = await measureCount(driver, browser, server, count);
        console.log(`| ${name} | ${r.count} | ${ms(r.tag)} | ${r.longTasks === null ? 'n/a' : `${r.longTasks} of ${tags} tags`} | ${ms(r.note)} | ${ms(r.undo)} | ${ms(r.filter)} | ${ms(r.scroll)} | ${r.importMs} ms | ${r.nodes} | ${r.heap === null ? 'n/a' : (r.heap / 1e6).toFixed(1) + ' MB'} |`);
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
