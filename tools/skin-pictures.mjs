#!/usr/bin/env node
// Takes the README's pictures of the page with a skin: laid out 1920 pixels
// wide, written at half that size as JPEG into docs/. With "--full" it writes
// them at full size as PNG into build/ instead, to look for blur.
// Run: node tools/skin-pictures.mjs [--full]
import fs from 'node:fs';
import path from 'node:path';
import { root, startServer } from '../tests/lib/launcher.mjs';
import { launchBrowser, routeDemoClipOnly } from '../tests/lib/browser.mjs';

// A light texture in a dark theme and a dark one in a light theme: the two
// ways the picture could fight the text.
const PICTURES = [
  { file: 'skin-dark-theme.jpg', query: '?theme=github-dark&skin=marble_01' },
  { file: 'skin-light-theme.jpg', query: '?theme=github-light&skin=cobblestone_02' },
];
const full = process.argv.includes('--full');
const clip = fs.readFileSync(path.join(root, 'tools/capture-clip.webm'));

const server = await startServer(['--no-open', '--port', '0']);
const browser = await launchBrowser();
try {
  fs.mkdirSync(path.join(root, 'docs'), { recursive: true });
  for (const { file, query } of PICTURES) {
    const context = await browser.newContext({ viewport: { width: 1920, height: 1080 }, deviceScaleFactor: full ? 1 : 0.5 });
    const origin = new URL(server.url).origin;
    await routeDemoClipOnly(context, origin, clip);
    const page = await context.newPage();
    await page.goto(`${origin}/${query}`, { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('v').readyState >= 2, null, { timeout: 30000 });
    const output = full ? path.join(root, 'build', file.replace(/jpg$/, 'png')) : path.join(root, 'docs', file);
    await page.screenshot({ path: output, fullPage: true, ...(full ? { type: 'png' } : { type: 'jpeg', quality: 72 }) });
    console.log(`${path.relative(root, output)}: ${fs.statSync(output).size} bytes`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
