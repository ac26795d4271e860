// What loading the player page costs in script: the served page, which
// parses mediabunny only when an export starts, against the same page with
// mediabunny imported as it loads (as the page did before), taking turns in
// one headless Chromium. Started by bench/page-load; BENCH_ROUNDS (9) rounds, medians.
import { readFileSync } from 'node:fs';
import { startServer, pageFile } from '../tests/lib/launcher.mjs';
import { launchBrowser, routeFixtures } from '../tests/lib/browser.mjs';

const rounds = Number(process.env.BENCH_ROUNDS ?? 9);
const MAIN = "<script type=\"module\">\nimport 'main.js';\n</script>";

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const served = readFileSync(pageFile, 'utf8');
if (!served.includes(MAIN)) {
  throw new Error('the page has no main module script to add mediabunny beside');
}
const eager = served.replace(MAIN, "<script type=\"module\">\nimport 'main.js';\nimport 'drawing/mediabunny.js';\n</script>");

// Opens the page, waits until its modules have run and it is idle, and gives
// the main thread's script time and the moment the modules had run.
async function measure(browser, server, kind) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const origin = new URL(server.url).origin;
  await routeFixtures(context, origin);
  if (kind === 'eager') {
    await context.route(`${origin}/eager`, (route) => route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: eager }));
  }
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  await browser.startTracing(page, { categories: ['devtools.timeline', 'v8'] });
  await page.goto(kind === 'eager' ? `${origin}/eager` : server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.querySelector('#reels-toggle') !== null);
  const ready = await page.evaluate(() => new Promise((resolve) => requestIdleCallback(() => resolve(performance.now()))));
  const trace = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  // The modules' compiling and evaluating, as the trace times them on the main thread.
  const spent = (names) => trace.filter((event) => names.includes(event.name) && event.ph === 'X')
    .reduce((sum, event) => sum + event.dur / 1000, 0);
  const { metrics } = await session.send('Performance.getMetrics');
  const figures = Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
  await context.close();
  return { script: figures.ScriptDuration * 1000, compile: spent(['v8.compileModule']), evaluate: spent(['v8.evaluateModule']), task: figures.TaskDuration * 1000, ready };
}

const server = await startServer();
const browser = await launchBrowser();
try {
  // One page first, for the browser's own start-up costs.
  await measure(browser, server, 'lazy');
  const results = { lazy: [], eager: [] };
  for (let round = 0; round < rounds; round += 1) {
    for (const kind of round % 2 ? ['eager', 'lazy'] : ['lazy', 'eager']) {
      results[kind].push(await measure(browser, server, kind));
    }
  }
  const figure = (kind, key) => median(results[kind].map((r) => r[key])).toFixed(1);
  console.log(`${rounds} rounds, medians, in ms\n`);
  console.log('| measure | mediabunny on first export (served) | mediabunny at load |');
  console.log('|---|---|---|');
  console.log(`| script time (ScriptDuration) | ${figure('lazy', 'script')} | ${figure('eager', 'script')} |`);
  console.log(`| modules compiled (trace) | ${figure('lazy', 'compile')} | ${figure('eager', 'compile')} |`);
  console.log(`| modules evaluated (trace) | ${figure('lazy', 'evaluate')} | ${figure('eager', 'evaluate')} |`);
  console.log(`| main-thread task time to idle | ${figure('lazy', 'task')} | ${figure('eager', 'task')} |`);
  console.log(`| first idle moment after navigation | ${figure('lazy', 'ready')} | ${figure('eager', 'ready')} |`);
} finally {
  await browser.close();
  await server.stop();
}
