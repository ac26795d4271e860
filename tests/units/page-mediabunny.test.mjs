// The page's copy of mediabunny is what tools/make-mediabunny.mjs makes from
// the pinned package, so no hand edit or stale copy ships.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';

// The script needs the pinned devDependencies (npm ci); without them there is nothing to compare with.
const script = await import('../../tools/make-mediabunny.mjs').catch(() => null);

test('the committed mediabunny module is the one the script makes from the pinned version',
  { skip: script ? false : 'esbuild and mediabunny are not installed: run npm ci' }, async () => {
    const pinned = JSON.parse(await readFile(new URL('../../package.json', import.meta.url), 'utf8')).devDependencies.mediabunny;
    const committed = await readFile(script.COPY, 'utf8');
    assert.ok(committed.startsWith(`// mediabunny ${pinned} `), 'the copy names the pinned version');
    assert.ok(committed === await script.makeCopy(), 'assets/page/drawing/mediabunny.js differs from what node tools/make-mediabunny.mjs writes');
  });
