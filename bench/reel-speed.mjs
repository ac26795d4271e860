// The reel export's speed: a 60 s reel (six 10 s items) of a 1080p and of a
// 720p source, exported in headless Chromium, timed from the click to the
// download, as a real-time factor (reel seconds per second of export).
// Started by bench/reel-speed; BENCH_ROUNDS (3) rounds, median.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { startServer, root } from '../tests/lib/launcher.mjs';
import { launchBrowser, openPlayer } from '../tests/lib/browser.mjs';
import { openLocalFile, pressKey } from '../tests/lib/gestures.mjs';
import { importWork, openDrawer, project } from '../tests/lib/analysis.mjs';
import { workReady } from '../tests/lib/work-store.mjs';

const rounds = Number(process.env.BENCH_ROUNDS ?? 3);
const folder = path.join(root, 'build/bench-media');
const ITEMS = Array.from({ length: Number(process.env.BENCH_ITEMS ?? 6) }, (_, i) => ({ start: 2 + i * 11, end: 12 + i * 11, code: 'Shot', note: '' }));
const REEL_SECONDS = ITEMS.length * 10;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// 70 s of a moving test picture with a tone, 30 frames a second, H.264 and AAC
// as a camera or broadcast gives it; made once.
function source(height) {
  mkdirSync(folder, { recursive: true });
  const file = path.join(folder, `source-${height}p.mp4`);
  if (!existsSync(file)) {
    execFileSync('ffmpeg', ['-v', 'error', '-y', '-f', 'lavfi', '-i', `testsrc2=size=${height * 16 / 9}x${height}:rate=30:duration=70`,
      '-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=48000:duration=70', '-c:v', 'libx264', '-preset', 'veryfast',
      '-pix_fmt', 'yuv420p', '-g', '60', '-b:v', height >= 1080 ? '8M' : '4M', '-c:a', 'aac', '-b:a', '128k', '-ac', '2', file]);
  }
  return file;
}

const server = await startServer();
const browser = await launchBrowser();
const results = [];
try {
  for (const height of (process.env.BENCH_HEIGHTS ?? '1080,720').split(',').map(Number)) {
    const file = source(height);
    const { page, close } = await openPlayer(browser, server);
    await openLocalFile(page, file);
    await workReady(page);
    if (await page.evaluate(() => document.querySelector('#v').muted)) await pressKey(page, 'm');
    await importWork(page, 'bench.json', project([], ITEMS), 'replace');
    await openDrawer(page);
    await page.click('#reels-toggle');
    await page.click('#reel-from-list');
    for (const format of ['mp4', 'webm']) {
      const times = [];
      let written = '';
      for (let round = 0; round < rounds; round++) {
        await page.selectOption('#reel-format', format);
        const started = Date.now();
        const downloaded = page.waitForEvent('download', { timeout: 600000 });
        await page.click('#reel-export');
        await downloaded;
        times.push((Date.now() - started) / 1000);
        written = await page.evaluate(() => document.querySelector('#note').textContent);
      }
      const seconds = median(times);
      results.push({ height, format, seconds, factor: REEL_SECONDS / seconds, written });
    }
    await close();
  }
} finally {
  await browser.close();
  await server.stop();
}
console.log(`| source | format | export (median of ${rounds}) | real-time factor | written |`);
console.log('|---|---|---|---|---|');
for (const r of results) {
  console.log(`| ${r.height}p30 H.264 + AAC | ${r.format} | ${r.seconds.toFixed(1)} s | ${r.factor.toFixed(2)} × | ${r.written.replace(/^Reel saved as \S+ /, '')} |`);
}
