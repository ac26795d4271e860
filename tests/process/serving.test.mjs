// The serving path: banner, launch URL, quiet and no-open, the port, browser
// launch, and Ctrl-C.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { run, start, startServer, endedByCtrlC, wrapper } from '../lib/launcher.mjs';
import { assertServes, listening } from '../lib/http.mjs';
import { until } from '../lib/wait.mjs';
import { standIns } from '../lib/stand_ins.mjs';

const banner = (theme, geometry, fullscreen, url) =>
  `Sports Replay theme=${theme} geometry=${geometry} fullscreen=${fullscreen} ${url}\n(Ctrl-C to stop)\n`;

const cases = [
  [[], 'github-dark', '1600x1100', 0, ''],
  [['--theme', 'nord', '--geometry=800x600'], 'nord', '800x600', 0, ''],
  [['--fullscreen', '--theme=vintage-radio', '--geometry', 'wide'], 'vintage-radio', 'wide', 1, '&fullscreen'],
];

for (const [args, theme, geometry, fullscreen, tail] of cases) {
  test(`banner for ${args.join(' ') || 'the defaults'}`, async () => {
    const server = await startServer(args);
    try {
      assert.ok(server.port > 0, 'the URL names the port actually bound');
      const url = `http://127.0.0.1:${server.port}/?theme=${theme}${tail}`;
      assert.equal(server.url, url);
      assert.equal(server.banner, banner(theme, geometry, fullscreen, url));
      await assertServes(server.port);
    } finally {
      await server.stop();
    }
  });
}

// A port held by a first instance: naming it makes a second one fail, so
// which --port a second one obeyed shows in how it starts.
test('the last --port wins: a busy port named first is passed over, named last it is tried', async () => {
  const first = await startServer();
  try {
    const second = await startServer(['--port', String(first.port), '--port=0']);
    try {
      assert.notEqual(second.port, first.port);
      await assertServes(second.port);
    } finally {
      await second.stop();
    }
    const third = await run(['--no-open', `--port=${second.port}`, '--port', String(first.port)]);
    assert.equal(third.code, 1);
    assert.match(third.stderr, /^bind\/listen: \S.*\n$/);
  } finally {
    await first.stop();
  }
});

// The system's own words for a port in use, as each platform puts them.
const addressInUse = wrapper
  ? 'Only one usage of each socket address (protocol/network address/port) is normally permitted.'
  : 'Address already in use';

test('a second instance on a busy port fails with bind/listen, the system\'s text and exit 1', async () => {
  const first = await startServer();
  try {
    const second = await run(['--no-open', '--port', String(first.port)]);
    assert.equal(second.code, 1);
    assert.equal(second.stdout, '');
    assert.equal(second.stderr, `bind/listen: ${addressInUse}\n`);
    await assertServes(first.port);
  } finally {
    await first.stop();
  }
});

// Under Wine a console Ctrl-C ends the program too, but Wine's own server
// now and then keeps the program's listening socket open after the program
// has gone, so the port's release is the native build's to show.
test('Ctrl-C ends the server promptly and frees its port', async () => {
  const server = await startServer();
  await assertServes(server.port);
  const started = Date.now();
  server.child.kill('SIGINT');
  const end = await server.exited;
  assert.ok(endedByCtrlC(end), `ended with ${JSON.stringify(end)}`);
  assert.ok(Date.now() - started < 5000, 'ended within 5 s');
  if (!wrapper) assert.equal(listening(server.port), false, 'nothing listens on the port any more');
});

// The launch URL the opener got is the only way to find a quiet server.
test('--quiet prints nothing on the serving path but still serves, and Ctrl-C ends it', async () => {
  const opener = standIns(['xdg-open'], { systemPath: true });
  const quiet = start(['--quiet', '--port', '0'], { env: opener.env });
  try {
    await until(() => opener.recorded().length > 0, 'browser launch');
    const [{ args: [url], state }] = opener.recorded();
    assert.equal(state, 'listening');
    await assertServes(Number(new URL(url).port));
  } finally {
    quiet.child.kill('SIGINT');
  }
  const end = await quiet.ended;
  assert.ok(endedByCtrlC(end), `ended with ${JSON.stringify(end)}`);
  assert.deepEqual([end.stdout, end.stderr], ['', '']);
});

// The processes the launcher has started and not yet reaped.
const children = (pid) => fs.readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim();

const native = wrapper ? 'the opener stand-in is for the native build' : false;

test('the browser is opened once with the launch URL, after the listener is up, leaving no zombie', { skip: native }, async () => {
  const opener = standIns(['xdg-open'], { systemPath: true });
  const server = await startServer([], { open: true, env: opener.env });
  try {
    await until(() => opener.recorded().length > 0, 'browser launch');
    assert.deepEqual(opener.recorded(), [{ program: 'xdg-open', state: 'listening', args: [server.url] }]);
    await until(() => children(server.child.pid) === '', 'reaping of the opener');
  } finally {
    await server.stop();
  }
});

// An opener is started before the first request is taken, and a holding
// stand-in stays a child of the launcher: once a request has been answered,
// a missing child means no opener was started.
for (const args of [[], ['--geometry', '1280x720'], ['--fullscreen']]) {
  test(`${['--no-open', ...args].join(' ')} starts no browser`, { skip: native }, async () => {
    const opener = standIns(['xdg-open', 'chromium'], { hold: true, systemPath: true });
    const server = await startServer(args, { env: opener.env });
    try {
      await assertServes(server.port);
      assert.equal(children(server.child.pid), '');
    } finally {
      for (const pid of children(server.child.pid).split(/\s+/).filter(Boolean)) process.kill(Number(pid));
      await server.stop();
    }
    assert.deepEqual(opener.recorded(), []);
  });
}

test('a missing opener is ignored silently', { skip: native }, async () => {
  const server = await startServer([], { open: true, env: { PATH: '/nonexistent' } });
  try {
    await assertServes(server.port);
    assert.equal(server.stderr(), '');
  } finally {
    await server.stop();
  }
});
