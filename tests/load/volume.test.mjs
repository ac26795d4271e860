// Many requests: a long run one after another, a crowd at once, and bursts
// from a load tool. Every answer is complete and byte-exact; nothing hangs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  fetchRaw, mismatch, assertStillServing, assertHealthy,
  pageRequest, pageResponse, pngRequest, pngResponse,
} from '../lib/http.mjs';
import { startServer } from '../lib/launcher.mjs';

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

// Every tenth request asks for the PNG, so both bodies go through the loop.
const nth = (i) => (i % 10 === 9 ? [pngRequest, pngResponse] : [pageRequest, pageResponse]);

// The limit catches a hang: a busy host under Wine takes three times a quiet one's 40 s.
test('10 000 requests in a row are each answered byte-exactly', { timeout: 240000 }, async () => {
  for (let i = 0; i < 10000; i++) {
    const [request, expected] = nth(i);
    const problem = mismatch(await fetchRaw(server.port, request), expected);
    assert.equal(problem, null, `request ${i}`);
  }
  await assertStillServing(server);
});

// The listen backlog has room for all of them, so none is refused or has
// its handshake dropped and retried.
test('200 clients at once are each answered completely', { timeout: 120000 }, async () => {
  const results = await Promise.all(Array.from({ length: 200 }, (_, i) => {
    const [request, expected] = nth(i);
    return fetchRaw(server.port, request, { timeout: 45000 }).then((got) => ({ got, expected }));
  }));
  for (const [i, { got, expected }] of results.entries())
    assert.equal(mismatch(got, expected), null, `client ${i}`);
  await assertStillServing(server);
});

const abMissing = spawnSync('ab', ['-V']).error ? 'needs ab (apache2-utils)' : false;

// A dropped handshake is retried by the client after about 1 s, so a connect
// time of a second or more means the backlog overflowed.
for (const [name, target, body] of [['page', '/', pageResponse], ['PNG', '/screenshot.png', pngResponse]]) {
  test(`a burst of 5000 requests for the ${name} at 50 connections: all answered, no handshake dropped`,
    { skip: abMissing, timeout: 180000 }, () => {
      const r = spawnSync('ab', ['-q', '-n', '5000', '-c', '50', '-s', '30', `http://127.0.0.1:${server.port}${target}`],
        { encoding: 'utf8' });
      const figure = (pattern) => Number(pattern.exec(r.stdout)?.[1]);
      assert.equal(r.status, 0, r.stderr);
      assert.equal(figure(/^Complete requests:\s+(\d+)/m), 5000);
      assert.equal(figure(/^Failed requests:\s+(\d+)/m), 0);
      assert.doesNotMatch(r.stdout, /Non-2xx responses/);
      assert.equal(figure(/^Total transferred:\s+(\d+)/m), 5000 * body.length);
      const longestConnect = figure(/^Connect:\s+\d+\s+\d+\s+[\d.]+\s+\d+\s+(\d+)/m);
      assert.ok(longestConnect < 1000, `longest connect ${longestConnect} ms`);
    });
}

test('the server is still healthy at the end', () => assertHealthy(server));
