// Measures how closely two compared videos stay together while they play in
// step: the 60 fps compare fixtures, synced on one content frame, play for
// BENCH_SECONDS (30) at 1× and at 0.25× in each of BENCH_BROWSERS
// (chromium,firefox); at each frame the second shows, the first's frame on
// the screen with it gives the offset error. Then ● Pair clip exports the
// next 10 s of the synced pair, timed from the press to the file, for its
// real-time factor. Started by bench/compare-drift.
import { startServer } from '../tests/lib/launcher.mjs';
import { launchBrowser, openPlayer } from '../tests/lib/browser.mjs';
import { launchFirefox, openPlayerInFirefox } from '../tests/lib/firefox.mjs';
import { pauseAt, pressKey } from '../tests/lib/gestures.mjs';
import { SECOND_VIDEO, framesSideBySide, openPair, pauseVideoAt, playBothAWhile, syncPair } from '../tests/lib/compare.mjs';

const seconds = Number(process.env.BENCH_SECONDS ?? 30);
const browsers = (process.env.BENCH_BROWSERS ?? 'chromium,firefox').split(',');
const BROWSERS = {
  chromium: { launch: launchBrowser, open: openPlayer },
  firefox: { launch: launchFirefox, open: openPlayerInFirefox },
};
// The second clip's content runs this many frames ahead of the first's.
const CONTENT_SHIFT = 37;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function measure(browser, open, server, rate) {
  const player = await open(browser, server);
  const { page } = player;
  try {
    await openPair(page);
    await playBothAWhile(page);
    await pauseAt(page, 100.5 / 60);
    await pauseVideoAt(page, SECOND_VIDEO, 63.5 / 60);
    await syncPair(page);
    const speed = rate === 1 ? '1' : '.25';
    await (page.selectOption ? page.selectOption('#speed', speed) : page.select('#speed', speed));
    await pressKey(page, 'k');
    const pairs = await framesSideBySide(page, 0, (pair) => pair, { seconds });
    await pressKey(page, 'k');
    const frames = pairs.map(([a, b]) => Math.abs(Math.round(a * 60) - Math.round(b * 60) - CONTENT_SHIFT));
    // The sync puts frame 100 of the first with frame 63 of the second.
    const errors = pairs.map(([a, b]) => Math.abs((b - 63.5 / 60) - (a - 100.5 / 60)) * 1000);
    // Where they stand at the end: the frames of the last second played.
    const lastSecond = frames.filter((_, i) => pairs[i][1] > pairs[pairs.length - 1][1] - rate);
    return {
      samples: pairs.length,
      maxFrames: Math.max(...frames),
      lastMaxFrames: Math.max(...lastSecond),
      medianFrames: median(frames),
      maxMs: Math.max(...errors),
      medianMs: median(errors),
    };
  } finally {
    await player.close();
  }
}

// The pair clip's range, in the first video's seconds.
const CLIP_SECONDS = 10;

// Seconds of the range a second of waiting makes into the pair's clip.
async function exportFactor(browser, open, server) {
  const player = await open(browser, server);
  const { page } = player;
  try {
    await openPair(page);
    await playBothAWhile(page);
    await pauseAt(page, 1.5);
    await pauseVideoAt(page, SECOND_VIDEO, 2);
    await syncPair(page);
    // The file is made, not saved: the link the page hands it to goes nowhere.
    await page.evaluate(() => { HTMLAnchorElement.prototype.click = () => {}; });
    const began = performance.now();
    await page.click('#stage .compare-bar button[aria-label^="Export the pair as one clip"]');
    while (!(await page.evaluate(() => document.querySelector('#note').textContent)).startsWith('Pair clip saved as')) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return CLIP_SECONDS / ((performance.now() - began) / 1000);
  } finally {
    await player.close();
  }
}

const server = await startServer();
const rows = [];
const factors = [];
try {
  for (const name of browsers) {
    const { launch, open } = BROWSERS[name];
    const browser = await launch();
    try {
      for (const rate of [1, 0.25]) rows.push({ name, rate, ...(await measure(browser, open, server, rate)) });
      factors.push({ name, factor: await exportFactor(browser, open, server) });
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.stop();
}
console.log(`| browser | rate | frames compared over ${seconds} s | frames apart, max / median | in the last second, max | offset error, max / median |`);
console.log('|---|---|---|---|---|---|');
for (const row of rows) {
  console.log(`| ${row.name} | ${row.rate}× | ${row.samples} | ${row.maxFrames} / ${row.medianFrames} | ${row.lastMaxFrames} `
    + `| ${row.maxMs.toFixed(1)} ms / ${row.medianMs.toFixed(1)} ms |`);
}
console.log('');
console.log(`| browser | pair clip of ${CLIP_SECONDS} s, real-time factor |`);
console.log('|---|---|');
for (const { name, factor } of factors) console.log(`| ${name} | ${factor.toFixed(2)}× |`);
