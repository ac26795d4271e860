// The player as an app window: --geometry and --fullscreen start a
// Chromium-family browser with the window's arguments, or fall back to the
// default browser; a plain start never looks for one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { start, startServer, wrapper } from '../lib/launcher.mjs';
import { assertServes } from '../lib/http.mjs';
import { until } from '../lib/wait.mjs';
import { standIns } from '../lib/stand_ins.mjs';

const native = wrapper ? 'the stand-ins on PATH are for the native build' : false;

// What the launcher says after its banner, once it has said it.
async function afterBanner(server) {
  await until(() => server.stdout().length > server.banner.length, 'line after the banner');
  return server.stdout().slice(server.banner.length);
}

test('a plain start opens the default browser even where chromium is installed', { skip: native }, async () => {
  const desktop = standIns(['xdg-open', 'chromium']);
  const server = await startServer([], { open: true, env: desktop.env });
  try {
    await until(() => desktop.recorded().length > 0, 'browser launch');
    await assertServes(server.port);
    assert.deepEqual(desktop.recorded(), [{ program: 'xdg-open', state: 'listening', args: [server.url] }]);
    assert.equal(server.stdout(), server.banner, 'nothing to say beyond the banner');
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
    const server = await startServer(args, { open: true, env: desktop.env });
    try {
      assert.equal(await afterBanner(server), line);
      await until(() => desktop.recorded().length > 0, 'browser launch');
      const calls = desktop.recorded();
      assert.deepEqual(calls.map((c) => [c.program, c.state]), [['chromium', 'listening']]);
      const profile = path.join(desktop.cache, 'orbalix-sports', 'app-window');
      assert.deepEqual(calls[0].args.filter((a) => !a.startsWith('--no-')),
        [`--app=${server.url}`, ...sizing, `--user-data-dir=${profile}`]);
      assert.ok(fs.statSync(path.dirname(profile)).isDirectory(), 'the profile has a home in the cache folder');
      // Standard error comes through a pipe of its own, maybe after standard output.
      await until(() => server.stderr().length >= stderr.length, 'standard error');
      assert.equal(server.stderr(), stderr);
    } finally {
      await server.stop();
    }
  });
}

// Under Wine there is no Edge or Chrome, and Wine's own browser launcher
// hands the URL to xdg-open.
for (const args of [['--geometry', '1280x720'], ['--fullscreen']]) {
  test(`without an app-window browser ${args.join(' ')} opens the default browser, and the line says so`, async () => {
    const desktop = standIns(['xdg-open'], { systemPath: Boolean(wrapper) });
    const server = await startServer(args, { open: true, env: desktop.env });
    try {
      assert.equal(await afterBanner(server), '(no app-window browser found; opened in the default browser)\n');
      await until(() => desktop.recorded().length > 0, 'browser launch');
      assert.deepEqual(desktop.recorded(), [{ program: 'xdg-open', state: 'listening', args: [server.url] }]);
      assert.equal(server.stderr(), '');
    } finally {
      await server.stop();
    }
  });
}

// The launch URL the browser got is the only way to find a quiet server.
test('--quiet hides the line with the banner, and the window still opens', { skip: native }, async () => {
  const desktop = standIns(['xdg-open', 'chromium']);
  const quiet = start(['--quiet', '--port', '0', '--fullscreen'], { env: desktop.env });
  try {
    await until(() => desktop.recorded().length > 0, 'browser launch');
    const [{ program, args }] = desktop.recorded();
    assert.equal(program, 'chromium');
    assert.ok(args.includes('--start-fullscreen'));
    await assertServes(Number(new URL(args[0].replace(/^--app=/, '')).port));
  } finally {
    quiet.child.kill('SIGINT');
  }
  const end = await quiet.ended;
  assert.deepEqual([end.stdout, end.stderr], ['', '']);
});

// The Windows build finds Edge where its installer registers it; a stand-in
// registered there records the arguments as a browser would read them.
const edgeStandIn = process.env.ORBALIX_EDGE_STAND_IN;
const withEdge = wrapper && edgeStandIn ? false : 'needs the Windows build under Wine and the Edge stand-in';
const windowsPath = (file) => `Z:${file.replace(/\//g, '\\')}`;
const EDGE_KEY = 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe';

function registry(args) {
  const result = spawnSync(wrapper, ['reg', ...args], { stdio: 'ignore' });
  assert.equal(result.status, 0, `reg ${args.join(' ')}`);
}

test('the Windows build starts the registered Edge as an app window, the arguments whole', { skip: withEdge }, async () => {
  const record = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-edge-')), 'arguments');
  registry(['add', EDGE_KEY, '/ve', '/d', windowsPath(edgeStandIn), '/f']);
  try {
    const server = await startServer(['--geometry', '1280x720', '--fullscreen'],
      { open: true, env: { ORBALIX_RECORD: windowsPath(record) } });
    try {
      assert.equal(await afterBanner(server), '(opened as a full-screen app window in Microsoft Edge)\n');
      await until(() => fs.existsSync(record), 'Edge start');
      const args = fs.readFileSync(record, 'utf8').split('\n').slice(0, -1);
      const profile = args.find((a) => a.startsWith('--user-data-dir='));
      assert.deepEqual(args.filter((a) => a !== profile && !a.startsWith('--no-')),
        [`--app=${server.url}`, '--window-size=1280,720', '--start-fullscreen']);
      assert.match(profile, /^--user-data-dir=[A-Z]:\\.+\\orbalix-sports-app-window$/);
    } finally {
      await server.stop();
    }
  } finally {
    registry(['delete', EDGE_KEY, '/f']);
  }
});
