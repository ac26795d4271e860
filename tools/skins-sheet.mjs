// Draws a contact sheet of the skin pictures in assets/skins/ with the
// system's Chromium: each cell a piece of the picture at the size it has on a
// 1920-pixel-wide page, named below. Writes tools/skins-sheet.png, reduced
// to 128 colours with pngquant to keep it small.
// Run: sudo apt-get install -y pngquant && node tools/skins-sheet.mjs
// (node tools/skins-sheet.mjs FIRST COUNT draws a part of the list.)
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { pageSkinKeys } from './make-skins.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const CELL = 128;
const COLUMNS = 10;
const [first = 0, count = 100] = process.argv.slice(2).map(Number);
const keys = pageSkinKeys().slice(first, first + count);

const cells = keys.map((key) => {
  const picture = readFileSync(path.join(root, 'assets/skins', `${key}.svg`)).toString('base64');
  return `<figure><div style="background-image:url(data:image/svg+xml;base64,${picture})"></div><figcaption>${key}</figcaption></figure>`;
}).join('');
const html = `<!doctype html><style>
body{margin:0;padding:8px;background:#222;color:#ddd;font:12px system-ui;display:grid;grid-template-columns:repeat(${COLUMNS},${CELL}px);gap:8px}
figure{margin:0}div{width:${CELL}px;height:${CELL}px;background-position:center}
figcaption{height:16px;overflow:hidden;white-space:nowrap;text-overflow:ellipsis}
</style>${cells}`;

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--disable-gpu'] });
const page = await browser.newPage({ viewport: { width: COLUMNS * (CELL + 8) + 8, height: 400 } });
await page.setContent(html, { waitUntil: 'load' });
const file = path.join(root, 'tools/skins-sheet.png');
await page.screenshot({ path: file, fullPage: true });
await browser.close();
execFileSync('pngquant', ['--force', '--skip-if-larger', '--strip', '--output', file, '128', file]);
console.log(`${path.relative(root, file)}: ${statSync(file).size} bytes`);
