// Saved work found again in Firefox, whose store and hashing are its own: a
// renamed copy of a file is asked about the file's work and takes it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import { pauseAt, pressKey, videoReady } from '../lib/gestures.mjs';
import { openDrawer, eventRows } from '../lib/analysis.mjs';
import { eventsStored, workReady } from '../lib/work-store.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });
const CLIP = [...readFileSync(path.join(fixtures, 'clip.webm'))];

// Picks the clip's bytes as a local file of that name, as the picker would hand it over.
async function pickFile(page, name) {
  await page.evaluate((fileName, data) => {
    const input = /** @type {HTMLInputElement} */ (document.querySelector('#file'));
    const picked = new DataTransfer();
    picked.items.add(new File([new Uint8Array(data)], fileName, { type: 'video/webm' }));
    input.files = picked.files;
    input.dispatchEvent(new Event('change'));
  }, name, CLIP);
  await videoReady(page);
  await page.waitForFunction(() => document.querySelector('#v').duration > 0);
}

test('a renamed copy of a file is asked about its work, and Attach brings it', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await openDrawer(page);
  await pickFile(page, 'match.webm');
  await workReady(page);
  await pauseAt(page, 10);
  await pressKey(page, '1');
  const key = await page.evaluate(() => `file:match.webm:${document.querySelector('#file').files[0].size}:${document.querySelector('#v').duration.toFixed(2)}`);
  await eventsStored(page, key, 1);
  await pickFile(page, 'copy.webm');
  await page.waitForSelector('#attach-question:not([hidden])');
  assert.match(await page.$eval('#attach-text', (text) => text.textContent), /^Saved work of match\.webm, .* Attach it to copy\.webm\?$/);
  await page.click('#attach-question .attach-yes');
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Goal']);
});
