// An annotated clip exported in Firefox plays there, knows its length, seeks,
// and shows the drawing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import { videoReady, pauseAt, pressKey, noteText } from '../lib/gestures.mjs';
import { drawBand, inspectClip } from '../lib/clips.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });

// The page's downloads, kept in the page instead of saved: their names and
// contents, once the first has come.
async function nextDownload(page, act) {
  await page.evaluate(() => {
    window.downloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function keep() {
      if (!this.download) return click.call(this);
      window.downloads.push({ name: this.download, href: this.href });
    };
  });
  await act(page);
  await page.waitForFunction(() => window.downloads.length > 0, { timeout: 60000 });
  const { name, data, type } = await page.evaluate(async () => {
    const blob = await (await fetch(window.downloads[0].href)).blob();
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return { name: window.downloads[0].name, data: btoa(text), type: blob.type };
  });
  return { name, type, bytes: Buffer.from(data, 'base64') };
}

test('a 2 s clip of a local file, with the drawing, plays, knows its length and seeks', async (t) => {
  const { page, problems } = await suite.open(t);
  await (await page.$('#file')).uploadFile(path.join(fixtures, 'clip.webm'));
  await page.waitForFunction(() => document.querySelector('#v').src.startsWith('blob:'));
  await videoReady(page);
  await pauseAt(page, 38);
  await drawBand(page);
  const file = await nextDownload(page, (p) => pressKey(p, 'e'));
  assert.equal(file.name, 'replay-clip-0038-0040.webm');
  assert.match(file.type, /^video\/webm/);
  assert.equal(await noteText(page), 'Clip saved as replay-clip-0038-0040.webm.');
  const clip = await inspectClip(page, file.bytes, 'video/webm');
  assert.ok(clip.plays, 'the clip plays');
  assert.ok(Math.abs(clip.duration - 2) <= 0.2, `duration ${clip.duration}`);
  assert.ok(clip.seekable && clip.seekable[0] === 0 && Math.abs(clip.seekable[1] - clip.duration) < 0.05,
    `seekable ${clip.seekable}`);
  assert.ok(Math.abs(clip.at - 1) < 0.05, `seeked to ${clip.at}`);
  assert.deepEqual(clip.size, [160, 90]);
  const [r, g, b] = clip.middle;
  assert.ok(r > 180 && g < 90 && b < 90, `red in the middle: ${clip.middle}`);
  assert.deepEqual(problems, []);
});
