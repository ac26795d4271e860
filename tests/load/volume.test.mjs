// Many requests: a long run one after another, and a crowd far beyond the
// listen backlog of 8. Every answer is complete and byte-exact, or a clean
// refusal; nothing hangs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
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

test('10 000 requests in a row are each answered byte-exactly', { timeout: 90000 }, async () => {
  for (let i = 0; i < 10000; i++) {
    const [request, expected] = nth(i);
    const problem = mismatch(await fetchRaw(server.port, request), expected);
    assert.equal(problem, null, `request ${i}`);
  }
  await assertStillServing(server);
});

// A refusal is clean when the client learns of it without any bytes.
const refusals = new Set(['ECONNREFUSED', 'ECONNRESET', 'ETIMEDOUT']);

// The backlog of 8 overflows at once: the system drops the extra handshakes,
// and each client retries its own at 1, 3, 7, 15 and 31 s. So a client may
// wait that long before the server even sees it; it must not wait longer.
test('200 clients at once are each answered completely or cleanly refused', { timeout: 120000 }, async (t) => {
  const results = await Promise.all(Array.from({ length: 200 }, (_, i) => {
    const [request, expected] = nth(i);
    return fetchRaw(server.port, request, { timeout: 45000 }).then((got) => ({ got, expected }));
  }));
  let answered = 0;
  for (const [i, { got, expected }] of results.entries()) {
    if (got.error && refusals.has(got.error) && got.bytes.length === 0) continue;
    assert.equal(mismatch(got, expected), null, `client ${i}`);
    answered++;
  }
  t.diagnostic(`${answered} answered, ${results.length - answered} refused`);
  assert.ok(answered > 0, 'some clients were answered');
  await assertStillServing(server);
});

test('the server is still healthy at the end', () => assertHealthy(server));
