// The serving path: banner, launch URL, quiet and no-open, the port, browser launch.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { run, startServer, freePort, wrapper } from '../lib/launcher.mjs';
import { page, responseFor, get } from '../lib/http.mjs';

const banner = (theme, geometry, fullscreen, url) =>
  `Sports Replay theme=${theme} geometry=${geometry} fullscreen=${fullscreen} ${url}\n(Ctrl-C to stop)\n`;

const cases = [
  [[], 'github-dark', '1600x1100', 0, ''],
  [['--theme', 'nord', '--geometry=800x600'], 'nord', '800x600', 0, ''],
  [['--fullscreen', '--theme=vintage-radio', '--geometry', 'wide'], 'vintage-radio', 'wide', 1, '&fullscreen'],
];

for (const [args, theme, geometry, fullscreen, tail] of cases) {
  test(`banner for ${args.join(' ') || 'the defaults'}`, async () => {
    const server = await startServer(['--no-open', '--port', '0', ...args]);
    try {
      assert.ok(server.port > 0, 'the URL names the port actually bound');
      const url = `http://127.0.0.1:${server.port}/?theme=${theme}${tail}`;
      assert.equal(server.url, url);
      assert.equal(server.banner, banner(theme, geometry, fullscreen, url));
      assert.ok((await get(server.port)).equals(responseFor(page)));
    } finally {
      await server.stop();
    }
  });
}

test('the last --port wins and the server listens there', async () => {
  const port = await freePort();
  const server = await startServer(['--no-open', '--port', '1', `--port=${port}`]);
  try {
    assert.equal(server.port, port);
    assert.ok((await get(port)).equals(responseFor(page)));
  } finally {
    await server.stop();
  }
});

test('--quiet prints nothing on the serving path but still serves', async () => {
  const port = await freePort();
  const server = run(['--quiet', '--no-open', '--port', String(port)], { timeout: 4000 });
  let response;
  for (let i = 0; i < 100 && !response; i++) {
    response = await get(port).catch(() => undefined);
    if (!response) await sleep(100);
  }
  const result = await server;
  assert.ok(response?.equals(responseFor(page)));
  assert.equal(result.stdout, '');
  assert.equal(result.stderr, '');
});

test('a second instance on a busy port fails with bind/listen and exit 1', async () => {
  const first = await startServer();
  try {
    const second = await run(['--no-open', '--port', String(first.port)]);
    assert.equal(second.code, 1);
    assert.equal(second.stdout, '');
    assert.match(second.stderr, /^bind\/listen: \S.*\n$/);
    assert.ok((await get(first.port)).equals(responseFor(page)), 'the first one still answers');
  } finally {
    await first.stop();
  }
});

// The browser opener is looked up on PATH; a stand-in records what it was
// asked and whether the listener already took connections.
function openerStandIn() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-opener-'));
  const record = path.join(dir, 'record');
  fs.writeFileSync(path.join(dir, 'xdg-open'), `#!/bin/bash
hostport=\${1#http://}; hostport=\${hostport%%/*}
if exec 3<>/dev/tcp/\${hostport%:*}/\${hostport#*:}; then state=listening; else state=refused; fi
echo "$# $1 $state" >> "${record}"
`, { mode: 0o755 });
  return { env: { PATH: `${dir}:${process.env.PATH}` }, record };
}

const native = wrapper ? 'the opener stand-in is for the native build' : false;

test('the browser is opened once with the launch URL, after the listener is up, leaving no zombie', { skip: native }, async () => {
  const opener = openerStandIn();
  const server = await startServer(['--port', '0', '--fullscreen'], { env: opener.env });
  try {
    let recorded = '';
    for (let i = 0; i < 100 && !recorded; i++) {
      await sleep(50);
      recorded = fs.existsSync(opener.record) ? fs.readFileSync(opener.record, 'utf8') : '';
    }
    assert.equal(recorded, `1 ${server.url} listening\n`);
    const children = () => fs.readFileSync(`/proc/${server.child.pid}/task/${server.child.pid}/children`, 'utf8').trim();
    for (let i = 0; i < 50 && children() !== ''; i++) await sleep(50);
    assert.equal(children(), '', 'the finished opener was reaped');
  } finally {
    await server.stop();
  }
});

test('--no-open starts no browser', { skip: native }, async () => {
  const opener = openerStandIn();
  const server = await startServer(['--no-open', '--port', '0'], { env: opener.env });
  await get(server.port);
  await sleep(300);
  await server.stop();
  assert.equal(fs.existsSync(opener.record), false);
});

test('a missing opener is ignored silently', { skip: native }, async () => {
  const server = await startServer(['--port', '0'], { env: { PATH: '/nonexistent' } });
  try {
    assert.ok((await get(server.port)).equals(responseFor(page)));
    assert.equal(server.stderr(), '');
  } finally {
    await server.stop();
  }
});
