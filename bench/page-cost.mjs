// Measures what the player page costs its browser while the clip plays,
// against a bare page that plays the same clip in a <video> of the same size,
// in one Chromium, the two taking turns. Started by bench/page-cost.
// BENCH_ROUNDS and BENCH_SECONDS change the effort; BENCH_EVENTS gives the
// player page that many events, spread over BENCH_SPAN seconds (the clip's
// own 36 by default; 5400 gives a 90-minute match's density), and
// BENCH_LIST=open opens the drawer on their list.
import { startServer } from '../tests/lib/launcher.mjs';
import { launchBrowser, routeFixtures, answerFor, requestsSeen, DEMO_CLIP } from '../tests/lib/browser.mjs';

const rounds = Number(process.env.BENCH_ROUNDS ?? 5);
const seconds = Number(process.env.BENCH_SECONDS ?? 10);
const eventCount = Number(process.env.BENCH_EVENTS ?? 0);
const listOpen = process.env.BENCH_LIST === 'open';
const span = Number(process.env.BENCH_SPAN ?? 36);
const viewport = { width: 1280, height: 900 };
const BARE_PAGE = 'https://bare.example/';

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The page as the player has it, muted, looping and from 3 s, with nothing around it.
function barePage({ width, height }) {
  return '<!doctype html><meta charset="utf-8"><body style="margin:0">'
    + `<video controls muted autoplay loop playsinline src="${DEMO_CLIP}#t=3" `
    + `style="display:block;width:${width}px;height:${height}px;object-fit:cover"></video>`;
}

async function routeBare(context, box) {
  const seen = requestsSeen();
  await context.route('**/*', (route) => {
    const request = route.request();
    if (request.url() === BARE_PAGE) {
      return route.fulfill({ status: 200, contentType: 'text/html; charset=utf-8', body: barePage(box) });
    }
    const answer = answerFor(request.url(), request.headers().range, new URL(BARE_PAGE).origin, seen);
    return typeof answer === 'object' ? route.fulfill(answer) : route.abort('blockedbyclient');
  });
}

// CPU seconds so far of the renderer processes, and of all the browser's
// processes (the GPU process composites what the page lays over the video).
async function processSeconds(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  const sum = (list) => list.reduce((total, info) => total + info.cpuTime, 0);
  return { renderer: sum(processInfo.filter((info) => info.type === 'renderer')), all: sum(processInfo) };
}

// The demo's work as an older page left it in local storage: the page moves
// it to its store as it loads.
function plantEvents(count) {
  const events = Array.from({ length: count }, (_, i) => {
    const start = Math.round(i / count * span * 100) / 100;
    return { start, end: start + 2, code: ['Goal', 'Shot', 'Pass', 'Foul'][i % 4], note: i % 3 ? '' : `note ${i}` };
  });
  const record = { format: 'orbalix-sports-work', version: 1, source: { kind: 'demo', name: 'MDN Flower CC0', key: 'demo' }, parts: { events } };
  return `localStorage.setItem('orbalix-sports.work.demo', ${JSON.stringify(JSON.stringify(record))})`;
}

async function pageMetrics(session) {
  const { metrics } = await session.send('Performance.getMetrics');
  return Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
}

// Opens one page, waits until its video plays, and takes the figures over
// the given seconds of playback.
async function measure(browser, browserSession, server, kind, box) {
  const context = await browser.newContext({ viewport });
  if (kind === 'page') {
    await routeFixtures(context, new URL(server.url).origin);
    if (eventCount) {
      await context.addInitScript(plantEvents(eventCount));
    }
  } else {
    await routeBare(context, box);
  }
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Performance.enable');
  await page.goto(kind === 'page' ? server.url : BARE_PAGE, { waitUntil: 'load' });
  await page.waitForFunction(() => {
    const video = document.querySelector('video');
    return !video.paused && video.readyState >= 3 && video.currentTime > 3.2;
  });
  if (kind === 'page' && listOpen) {
    await page.click('#drawer-toggle');
  }
  if (kind === 'page' && eventCount) {
    await page.waitForFunction((count) => document.querySelector('#work-status')?.getAttribute('aria-busy') === 'false'
      && document.querySelector('#event-list li') !== null && document.body.textContent.includes(`of ${count}`), eventCount);
  }
  const videoBox = await page.evaluate(() => {
    const { width, height } = document.querySelector('video').getBoundingClientRect();
    return { width, height };
  });
  // Tasks over 50 ms while it plays, as the page itself sees them.
  await page.evaluate(() => {
    window.benchLongTasks = 0;
    new PerformanceObserver((list) => { window.benchLongTasks += list.getEntries().filter((e) => e.duration > 50).length; })
      .observe({ type: 'longtask' });
  });
  const [cpu0, m0] = [await processSeconds(browserSession), await pageMetrics(session)];
  const t0 = performance.now();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const [cpu1, m1] = [await processSeconds(browserSession), await pageMetrics(session)];
  const wall = (performance.now() - t0) / 1000;
  const longTasks = await page.evaluate(() => window.benchLongTasks);
  await context.close();
  return {
    box: videoBox,
    cpu: (cpu1.renderer - cpu0.renderer) / wall,
    allCpu: (cpu1.all - cpu0.all) / wall,
    layouts: m1.LayoutCount - m0.LayoutCount,
    styles: m1.RecalcStyleCount - m0.RecalcStyleCount,
    task: (m1.TaskDuration - m0.TaskDuration) / wall,
    longTasks,
  };
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const browserSession = await browser.newBrowserCDPSession();
  // The bare video takes the size the player's video has.
  const { box } = await measure(browser, browserSession, server, 'page', null);
  const results = { page: [], bare: [] };
  for (let round = 0; round < rounds; round += 1) {
    for (const kind of round % 2 ? ['bare', 'page'] : ['page', 'bare']) {
      results[kind].push(await measure(browser, browserSession, server, kind, box));
    }
  }
  const figure = (kind, key) => median(results[kind].map((r) => r[key]));
  const percent = (x) => `${(100 * x).toFixed(1)} %`;
  const withEvents = (eventCount ? `, ${eventCount} events over ${span} s` : '') + (listOpen ? ', the list open' : '');
  console.log(`${rounds} rounds of ${seconds} s playback each, video ${box.width}x${box.height}${withEvents}, medians\n`);
  console.log('| measure | player page | bare page | page/bare |');
  console.log('|---|---|---|---|');
  const cpu = [figure('page', 'cpu'), figure('bare', 'cpu')];
  console.log(`| renderer CPU (of one core) | ${percent(cpu[0])} | ${percent(cpu[1])} | ${(cpu[0] / cpu[1]).toFixed(2)} |`);
  const allCpu = [figure('page', 'allCpu'), figure('bare', 'allCpu')];
  console.log(`| all processes' CPU (of one core) | ${percent(allCpu[0])} | ${percent(allCpu[1])} | ${(allCpu[0] / allCpu[1]).toFixed(2)} |`);
  const task = [figure('page', 'task'), figure('bare', 'task')];
  console.log(`| main-thread task time (of one core) | ${percent(task[0])} | ${percent(task[1])} | ${(task[0] / task[1]).toFixed(2)} |`);
  for (const [key, name] of [['layouts', 'layouts'], ['styles', 'style recalculations']]) {
    console.log(`| ${name} in ${seconds} s | ${figure('page', key)} | ${figure('bare', key)} | |`);
  }
  const total = (kind) => results[kind].reduce((sum, r) => sum + r.longTasks, 0);
  console.log(`| tasks over 50 ms, all ${rounds} rounds | ${total('page')} | ${total('bare')} | |`);
} finally {
  await browser.close();
  await server.stop();
}
