#!/usr/bin/env node
// Films the served page into assets/screenshot.png: github-dark, 1280 wide,
// cut at 1100 high, at the moment the play clock reads 00:01 of the 5-second
// stand-in clip. Run it after any change to the page's look, then rebuild.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { root, startServer } from '../tests/lib/launcher.mjs';
import { launchBrowser, routeDemoClipOnly } from '../tests/lib/browser.mjs';

const output = path.join(root, 'assets/screenshot.png');
const clip = fs.readFileSync(path.join(root, 'tools/capture-clip.webm'));
const moment = '00:01 / 00:05 · PLAYING';

const server = await startServer();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1100 }, deviceScaleFactor: 1 });
  await routeDemoClipOnly(context, new URL(server.url).origin, clip);
  const page = await context.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  // The clip starts at 3 s and loops; take the second second of the next round,
  // early enough that the clock still reads it when the picture is taken.
  await page.waitForFunction((text) => document.getElementById('playclock').textContent === text
    && document.getElementById('v').currentTime < 1.4, moment, { timeout: 30000, polling: 20 });
  const shot = await page.screenshot({ type: 'png' });
  const clock = await page.textContent('#playclock');
  if (clock !== moment) throw new Error(`the clock moved on to "${clock}" while the picture was taken`);

  // A plain RGB PNG without ancillary chunks, compressed hard but never
  // reduced to another colour type or depth.
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-capture-'));
  fs.writeFileSync(path.join(work, 'shot.png'), shot);
  execFileSync('ffmpeg', ['-hide_banner', '-loglevel', 'error', '-i', path.join(work, 'shot.png'),
    '-pix_fmt', 'rgb24', '-y', path.join(work, 'rgb.png')]);
  execFileSync('optipng', ['-quiet', '-o7', '-nx', '-strip', 'all', '-out', path.join(work, 'small.png'),
    path.join(work, 'rgb.png')]);
  fs.copyFileSync(path.join(work, 'small.png'), output);
  fs.rmSync(work, { recursive: true });
  console.log(`${path.relative(root, output)}: ${fs.statSync(output).size} bytes`);
} finally {
  await browser.close();
  await server.stop();
}
