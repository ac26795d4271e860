// Edit lists in Firefox, whose XML parser is its own: a UTF-16 list from
// another tool comes in, and a broken one is refused with the parser's line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { launchFirefox, openPlayerInFirefox } from '../lib/firefox.mjs';
import { playerSuite } from '../page/suite.mjs';
import { playingPast } from '../lib/gestures.mjs';
import { openDrawer, eventRows } from '../lib/analysis.mjs';

const suite = playerSuite({ launch: launchFirefox, open: openPlayerInFirefox });

// Picks the file for a merge as the picker would hand it over, and gives what the note then says.
function importBytes(page, name, bytes) {
  return page.evaluate((fileName, data) => new Promise((resolve) => {
    const line = document.querySelector('#note');
    const watch = new MutationObserver(() => {
      watch.disconnect();
      resolve(line.textContent);
    });
    watch.observe(line, { childList: true, characterData: true, subtree: true });
    /** @type {HTMLSelectElement} */ (document.querySelector('#import-mode')).value = 'merge';
    const input = /** @type {HTMLInputElement} */ (document.querySelector('#import-file'));
    const picked = new DataTransfer();
    picked.items.add(new File([new Uint8Array(data)], fileName));
    input.files = picked.files;
    input.dispatchEvent(new Event('change'));
  }), name, [...bytes]);
}

test('a UTF-16 edit list imports, and a broken one imports nothing and names its line', async (t) => {
  const { page } = await suite.open(t);
  await playingPast(page, 1);
  await openDrawer(page);
  const utf16 = readFileSync(path.join(fixtures, 'edit-list-utf16.xml'));
  assert.equal(await importBytes(page, 'spiel.xml', utf16), 'Imported spiel.xml: 2 events added.');
  const rows = [{ time: '00:12.5', code: 'Tor & Jubel', note: '' }, { time: '01:04.0', code: 'Ecke', note: 'kurz ausgeführt — ▶' }];
  assert.deepEqual(await eventRows(page), rows);
  const told = await importBytes(page, 'cut.xml', Buffer.from('<file>\n<ALL_INSTANCES>\n<instance>'));
  assert.match(told, /^Nothing imported from cut\.xml: the file is not well-formed XML \(XML Parsing Error: .+ Line Number 3, Column \d+\)\.$/);
  assert.deepEqual(await eventRows(page), rows);
});
