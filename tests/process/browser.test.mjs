// Opening the player: the default browser for a plain start, an app window
// in a Chromium-family browser for --geometry or --fullscreen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { run, startServer, freePort, wrapper } from '../lib/launcher.mjs';
import { page, responseFor, get } from '../lib/http.mjs';
import { standIns } from '../lib/stand_ins.mjs';

const native = wrapper ? 'the stand-ins on PATH are for the native build' : false;

// The launcher's output after the banner, once it has said how it opened the player.
async function openedLine(server) {
  for (let i = 0; i < 100 && server.stdout() === server.banner; i++) await sleep(50);
  return server.stdout().slice(server.banner.length);
}

test('a plain start opens the default browser once with the launch URL, after the listener is up, leaving no zombie', { skip: native }, async () => {
  const desktop = standIns(['xdg-open', 'chromium']);
  const server = await startServer(['--port', '0'], { env: desktop.env });
  try {
    assert.deepEqual(await desktop.calls(), [{ program: 'xdg-open', state: 'listening', args: [server.url] }]);
    assert.ok((await get(server.port)).equals(responseFor(page)));
    assert.equal(desktop.recorded().length, 1, 'opened once');
    assert.equal(server.stdout(), server.banner, 'nothing more to say than the banner');
    const children = () => fs.readFileSync(`/proc/${server.child.pid}/task/${server.child.pid}/children`, 'utf8').trim();
    for (let i = 0; i < 50 && children() !== ''; i++) await sleep(50);
    assert.equal(children(), '', 'the finished opener was reaped');
  } finally {
    await server.stop();
  }
});

// [arguments, window arguments besides --app and the profile, line after the banner, standard error]
const windows = [
  [['--geometry', '1280x720'], ['--window-size=1280,720'], '(opened as a 1280x720 app window in Chromium)\n', ''],
  [['--fullscreen'], ['--start-fullscreen'], '(opened as a full-screen app window in Chromium)\n', ''],
  [['--geometry=1280x720', '--fullscreen'], ['--window-size=1280,720', '--start-fullscreen'],
    '(opened as a full-screen app window in Chromium)\n', ''],
  [['--geometry', '800x600 & calc'], [], '(opened as an app window in Chromium)\n',
    'geometry 800x600 & calc is not WxH; the window keeps its default size\n'],
  [['--geometry=99999x1'], [], '(opened as an app window in Chromium)\n',
    'geometry 99999x1 is not WxH; the window keeps its default size\n'],
];

for (const [args, sizing, line, stderr] of windows) {
  test(`${args.join(' ')} opens an app window in chromium`, { skip: native }, async () => {
    const desktop = standIns(['xdg-open', 'chromium']);
    const server = await startServer(['--port', '0', ...args], { env: desktop.env });
    try {
      assert.equal(await openedLine(server), line);
      const calls = await desktop.calls();
      assert.deepEqual(calls.map((c) => [c.program, c.state]), [['chromium', 'listening']]);
      const profile = path.join(desktop.cache, 'orbalix-sports', 'app-window');
      assert.deepEqual(calls[0].args.filter((a) => !a.startsWith('--no-')),
        [`--app=${server.url}`, ...sizing, `--user-data-dir=${profile}`]);
      assert.ok(fs.statSync(path.dirname(profile)).isDirectory(), 'the profile has a home in the cache folder');
      // Standard error comes through a pipe of its own, maybe after standard output.
      for (let i = 0; i < 100 && server.stderr().length < stderr.length; i++) await sleep(50);
      assert.equal(server.stderr(), stderr);
    } finally {
      await server.stop();
    }
  });
}

test('without an app-window browser the default browser opens, and the line says so', { skip: native }, async () => {
  const desktop = standIns(['xdg-open']);
  const server = await startServer(['--port', '0', '--geometry', '1280x720'], { env: desktop.env });
  try {
    assert.equal(await openedLine(server), '(no app-window browser found; opened in the default browser)\n');
    assert.deepEqual(await desktop.calls(), [{ program: 'xdg-open', state: 'listening', args: [server.url] }]);
    assert.equal(server.stderr(), '');
  } finally {
    await server.stop();
  }
});

test('--quiet hides the line with the banner, and the window still opens', { skip: native }, async () => {
  const desktop = standIns(['xdg-open', 'chromium']);
  const port = await freePort();
  const server = run(['--quiet', '--port', String(port), '--fullscreen'], { env: desktop.env, timeout: 4000 });
  const calls = await desktop.calls();
  const response = await get(port);
  const result = await server;
  assert.deepEqual(calls.map((c) => c.program), ['chromium']);
  assert.ok(calls[0].args.includes('--start-fullscreen'));
  assert.ok(response.equals(responseFor(page)));
  assert.equal(result.stdout, '');
  assert.equal(result.stderr, '');
});

for (const args of [[], ['--geometry', '1280x720'], ['--fullscreen']]) {
  test(`--no-open ${args.join(' ')} opens nothing`, { skip: native }, async () => {
    const desktop = standIns(['xdg-open', 'chromium']);
    const server = await startServer(['--no-open', '--port', '0', ...args], { env: desktop.env });
    await get(server.port);
    await sleep(300);
    await server.stop();
    assert.deepEqual(desktop.recorded(), []);
    assert.equal(server.stdout(), server.banner);
  });
}

test('a missing opener is ignored silently', { skip: native }, async () => {
  const server = await startServer(['--port', '0'], { env: { PATH: '/nonexistent' } });
  try {
    assert.ok((await get(server.port)).equals(responseFor(page)));
    assert.equal(server.stderr(), '');
  } finally {
    await server.stop();
  }
});
