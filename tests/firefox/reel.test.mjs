// A reel exported in Firefox, whose decoders and encoders are its own: every
// frame of each range once, in order, with the title card, read back by ffmpeg.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launchFirefox, openPlayerInFirefox, importInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import { openLocalFile, pressKey } from '../lib/gestures.mjs';
import { openDrawer, project } from '../lib/analysis.mjs';
import { workReady } from '../lib/work-store.mjs';
import { SOURCES, formatsEncoded, readReel, assertReel, expectedFrames } from '../lib/reels.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });

// Imports the events and makes the playlist of them, the second with a 1 s
// card, as the drawer's controls would; the page keeps its downloads for reading.
async function makeReel(page, events) {
  await importInFirefox(page, 'reel.json', project([], events));
  await page.evaluate(() => {
    window.downloads = [];
    HTMLAnchorElement.prototype.click = function keep() { window.downloads.push({ name: this.download, href: this.href }); };
    document.querySelector('#reels-toggle').click();
    document.querySelector('#reel-from-list').click();
    const set = (selector, value) => {
      const field = document.querySelector(`#reel-items li:nth-child(2) ${selector}`);
      field.value = value;
      field.dispatchEvent(new Event('change', { bubbles: true }));
    };
    set('.reel-title', 'Second');
    set('.reel-card', '1');
  });
}

async function exported(page, format) {
  await page.evaluate((value) => {
    window.downloads = [];
    document.querySelector('#reel-format').value = value;
    document.querySelector('#reel-export').click();
  }, format);
  await page.waitForFunction(() => window.downloads.length > 0, { timeout: 120000 });
  const { name, data } = await page.evaluate(async () => {
    const bytes = new Uint8Array(await (await fetch(window.downloads[0].href)).arrayBuffer());
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return { name: window.downloads[0].name, data: btoa(text) };
  });
  return { name, bytes: Buffer.from(data, 'base64') };
}

for (const source of SOURCES) {
  test(`in Firefox a reel of the ${source.rate} fps clip has each range's frames once, in order, its title card and its first item's caption`, async (t) => {
    const { page } = await suite.open(t);
    await openLocalFile(page, source.file);
    await workReady(page);
    if (source.sound && await page.evaluate(() => document.querySelector('#v').muted)) await pressKey(page, 'm');
    await openDrawer(page);
    // The first event's note becomes its item's caption.
    await makeReel(page, source.ranges.map(([start, end], i) => ({ start, end, code: 'Shot', note: i === 0 ? 'from the left' : '' })));
    const formats = await formatsEncoded(page);
    t.diagnostic(`Firefox encodes: ${formats.join(', ') || 'neither'}`);
    assert.ok(formats.length > 0, 'the browser encodes MP4 or WebM');
    for (const format of formats) {
      const { name, bytes } = await exported(page, format);
      assert.equal(name, `reel-frames${source.rate}-Playlist.${format}`);
      const reel = readReel(bytes, format);
      assertReel(reel, source, format);
      const captioned = reel.frames.filter((frame) => !frame.card).map((frame) => frame.captioned);
      const firstItem = expectedFrames(source.rate, source.ranges[0]).length;
      assert.deepEqual(captioned, captioned.map((_, i) => i < firstItem), `${format}: the caption over the first item's frames alone`);
    }
  });
}
