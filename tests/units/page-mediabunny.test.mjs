// The page's copy of mediabunny is what tools/make-mediabunny.mjs makes from
// the pinned package, so no hand edit or stale copy ships.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { COPY, makeCopy } from '../../tools/make-mediabunny.mjs';

test('the committed mediabunny module is the one the script makes from the pinned version', async () => {
  const pinned = JSON.parse(await readFile(new URL('../../package.json', import.meta.url), 'utf8')).devDependencies.mediabunny;
  const committed = await readFile(COPY, 'utf8');
  assert.ok(committed.startsWith(`// mediabunny ${pinned} `), 'the copy names the pinned version');
  assert.ok(committed === await makeCopy(), 'assets/page/drawing/mediabunny.js differs from what node tools/make-mediabunny.mjs writes');
});
