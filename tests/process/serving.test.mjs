// The serving path: banner, launch URL, quiet and no-open, the port.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { run, startServer, freePort } from '../lib/launcher.mjs';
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
