// The embedded capture is a plain RGB PNG, 1280 by 1100, with nothing but
// IHDR, IDAT and IEND, and a real decoder reads it so.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { root } from '../lib/launcher.mjs';
import { launchBrowser } from '../lib/browser.mjs';

const png = fs.readFileSync(path.join(root, 'assets/screenshot.png'));

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunks(file) {
  const list = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const data = file.subarray(at + 8, at + 8 + length);
    list.push({ type, data, crcOk: file.readUInt32BE(at + 8 + length) === crc32(file.subarray(at + 4, at + 8 + length)) });
    at += 12 + length;
  }
  return list;
}

test('signature, then IHDR, IDAT chunks and IEND only, each with a valid CRC', () => {
  assert.ok(png.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])));
  const list = chunks(png);
  assert.match(list.map((c) => c.type).join(' '), /^IHDR( IDAT)+ IEND$/);
  assert.ok(list.every((c) => c.crcOk), 'every CRC matches');
  assert.equal(list.at(-1).data.length, 0);
});

test('IHDR: 1280 by 1100, 8-bit RGB, deflate, standard filters, no interlace', () => {
  const ihdr = chunks(png)[0].data;
  assert.deepEqual([ihdr.readUInt32BE(0), ihdr.readUInt32BE(4), ...ihdr.subarray(8)], [1280, 1100, 8, 2, 0, 0, 0]);
});

test('the image data holds 1100 filtered rows of 1280 RGB pixels', () => {
  const raw = zlib.inflateSync(Buffer.concat(chunks(png).filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const stride = 1 + 1280 * 3;
  assert.equal(raw.length, 1100 * stride);
  for (let row = 0; row < 1100; row++) assert.ok(raw[row * stride] <= 4, `row ${row} has a known filter`);
});

test('a browser decodes it as a 1280 by 1100 picture', async () => {
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    const size = await page.evaluate(async (source) => {
      const bitmap = await createImageBitmap(await (await fetch(source)).blob());
      return [bitmap.width, bitmap.height];
    }, `data:image/png;base64,${png.toString('base64')}`);
    assert.deepEqual(size, [1280, 1100]);
  } finally {
    await browser.close();
  }
});
