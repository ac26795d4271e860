// The page's scripts are modules: each is named by its file where a developer
// looks (DevTools, stack traces), and none leaks its names onto the window.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { root } from '../lib/launcher.mjs';
import { playerSuite } from './suite.mjs';
import { fixtures } from '../lib/browser.mjs';
import { download, openLocalFile, pauseAt, pressKey } from '../lib/gestures.mjs';

const suite = playerSuite();
const pageSource = path.join(root, 'assets/page');
// Parsed only when the first export starts: its size would cost every page load.
const ON_FIRST_EXPORT = 'drawing/mediabunny.js';

function moduleFiles() {
  return fs.readdirSync(pageSource, { recursive: true })
    .filter((file) => file.endsWith('.js')).map((file) => file.split(path.sep).join('/')).sort();
}

// Every name a module declares at its top level.
function declaredNames() {
  const names = new Set();
  for (const file of moduleFiles()) {
    const text = fs.readFileSync(path.join(pageSource, file), 'utf8');
    for (const [, name] of text.matchAll(/^(?:export )?(?:async )?(?:function\*? |const |let |class )([A-Za-z_$][\w$]*)/gm)) {
      names.add(name);
    }
  }
  return [...names];
}

test('each module is named by its file in DevTools, mediabunny parsed only once an export starts, and no name of a module is the window\'s', async (t) => {
  const { page, context, problems } = await suite.open(t);
  const session = await context.newCDPSession(page);
  const named = new Set();
  session.on('Debugger.scriptParsed', ({ url, hasSourceURL }) => {
    if (hasSourceURL) named.add(url);
  });
  // Enabling reports every script parsed so far.
  await session.send('Debugger.enable');
  assert.deepEqual([...named].sort(), moduleFiles().filter((file) => file !== ON_FIRST_EXPORT));
  // The served page holds it all the same, and a clip's export brings it in.
  await openLocalFile(page, path.join(fixtures, 'clip.webm'));
  await pauseAt(page, 38);
  const clip = await download(page, (p) => pressKey(p, 'e'));
  assert.equal(clip.name, 'replay-clip-0038-0040.webm');
  assert.ok(named.has(ON_FIRST_EXPORT), 'mediabunny is parsed once an export starts');

  const names = declaredNames();
  assert.ok(names.includes('tagEvent') && names.includes('recordStep') && names.includes('addShortcuts'));
  // Elements with an id are the window's by name, as is whatever a blank window has.
  const leaked = await page.evaluate((list) => {
    const blank = document.body.appendChild(document.createElement('iframe')).contentWindow;
    return list.filter((name) => name in window && !(name in blank) && !(window[name] instanceof Element));
  }, names);
  assert.deepEqual(leaked, []);
  assert.deepEqual(problems, []);
});
