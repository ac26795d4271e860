// The single clip's speed: an 8 s clip ("● Clip" of an event) of the test
// fixture (160×90 VP8) and of a 720p H.264 source, exported in headless
// Chromium through the frame-exact encoder and, with WebCodecs taken away,
// through the recorder it falls back to; timed from the key to the download,
// as a real-time factor (clip seconds per second of export).
// Started by bench/clip-speed; BENCH_ROUNDS (3) rounds, median.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { startServer, root } from '../tests/lib/launcher.mjs';
import { launchBrowser, openPlayer, fixtures } from '../tests/lib/browser.mjs';
import { openLocalFile, pauseAt, pressKey } from '../tests/lib/gestures.mjs';
import { importWork, project } from '../tests/lib/analysis.mjs';
import { workReady } from '../tests/lib/work-store.mjs';

const rounds = Number(process.env.BENCH_ROUNDS ?? 3);
const folder = path.join(root, 'build/bench-media');
const RANGE = { start: 10, end: 18 };
const CLIP_SECONDS = RANGE.end - RANGE.start;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// 30 s of a moving test picture with a tone, 720p30 H.264 and AAC; made once.
function source720() {
  mkdirSync(folder, { recursive: true });
  const file = path.join(folder, 'clip-720p.mp4');
  if (!existsSync(file)) {
    execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', 'testsrc2=size=1280x720:rate=30:duration=30',
      '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=30', '-c:v', 'libx264', '-preset', 'veryfast',
      '-pix_fmt', 'yuv420p', '-g', '60', '-b:v', '4M', '-c:a', 'aac', '-b:a', '128k', '-ac', '2', file]);
  }
  return file;
}

const SOURCES = [
  { shown: 'test fixture clip.webm (160×90 VP8)', file: path.join(fixtures, 'clip.webm') },
  { shown: '720p30 H.264 + AAC', file: source720() },
];
const PATHS = [
  { shown: 'encoder (WebCodecs)', beforeLoad: null },
  { shown: 'recorder (no WebCodecs)', beforeLoad: () => { delete window.VideoEncoder; delete window.VideoDecoder; } },
];

const server = await startServer();
const browser = await launchBrowser();
const results = [];
try {
  for (const { shown, file } of SOURCES) {
    for (const way of PATHS) {
      const { page, close } = await openPlayer(browser, server, null, { beforeLoad: way.beforeLoad });
      await openLocalFile(page, file);
      await workReady(page);
      // With its sound, as an analyst's clip has it.
      if (await page.evaluate(() => document.querySelector('#v').muted)) await pressKey(page, 'm');
      await importWork(page, 'bench.json', project([], [{ ...RANGE, code: 'Shot', note: '' }]), 'replace');
      await page.locator('#panel h2').click();
      await page.hover('#stage');
      await page.selectOption('#drawtools select[aria-label="Clip of"]', 'event');
      const times = [];
      let written = '';
      for (let round = 0; round < rounds; round++) {
        await pauseAt(page, RANGE.start + 1);
        const started = Date.now();
        const downloaded = page.waitForEvent('download', { timeout: 600000 });
        await pressKey(page, 'e');
        await downloaded;
        times.push((Date.now() - started) / 1000);
        written = await page.evaluate(() => document.querySelector('#note').textContent);
      }
      const seconds = median(times);
      results.push({ source: shown, way: way.shown, seconds, factor: CLIP_SECONDS / seconds, written });
      await close();
    }
  }
} finally {
  await browser.close();
  await server.stop();
}
console.log(`| source | path | ${CLIP_SECONDS} s clip (median of ${rounds}) | real-time factor | note |`);
console.log('|---|---|---|---|---|');
for (const r of results) {
  console.log(`| ${r.source} | ${r.way} | ${r.seconds.toFixed(2)} s | ${r.factor.toFixed(2)} × | ${r.written} |`);
}
