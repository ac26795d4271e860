// An annotated clip exported in Firefox plays there, knows its length, seeks,
// and shows the drawing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import { openLocalFile, pauseAt, pressKey, noteText } from '../lib/gestures.mjs';
import { drawBand, inspectClip, assertBandClip } from '../lib/clips.mjs';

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
  await openLocalFile(page, path.join(fixtures, 'clip.webm'));
  await pauseAt(page, 38);
  await drawBand(page);
  const file = await nextDownload(page, (p) => pressKey(p, 'e'));
  assert.equal(file.name, 'replay-clip-0038-0040.webm');
  assert.match(file.type, /^video\/webm/);
  assert.equal(await noteText(page), 'Clip saved as replay-clip-0038-0040.webm.');
  const clip = await inspectClip(page, file.bytes, 'video/webm');
  assertBandClip(clip, 2);
  assert.deepEqual(problems, []);
});
