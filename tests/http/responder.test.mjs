// The responder over real loopback HTTP: which asset each request gets,
// exact bytes, and peers that misbehave.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import { startServer } from '../lib/launcher.mjs';
import { page, png, responseFor, exchange, mismatch, assertServes, silentConnection } from '../lib/http.mjs';

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

const filler = (n) => `X-Filler: ${'a'.repeat(n)}\r\n`;

const requests = [
  ['a plain GET of /', ['GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n'], page],
  ['the launch URL', ['GET /?theme=nord&fullscreen HTTP/1.1\r\n\r\n'], page],
  ['/screenshot.png', ['GET /screenshot.png HTTP/1.1\r\n\r\n'], png],
  ['another path naming it in a header', ['GET /x HTTP/1.1\r\nReferer: http://127.0.0.1/screenshot.png\r\n\r\n'], png],
  ['a HEAD', ['HEAD / HTTP/1.1\r\n\r\n'], page],
  ['a POST with a body', ['POST /screenshot.png HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc'], png],
  ['bytes that are not HTTP', ['hello'], page],
  ['the marker in other letter case', ['GET /Screenshot.PNG HTTP/1.1\r\n\r\n'], page],
  ['the marker beyond the first 2047 bytes',
    [`GET / HTTP/1.1\r\n${filler(3000)}Referer: /screenshot.png\r\n\r\n`], page],
  ['the marker just inside the first 2047 bytes',
    [`GET / HTTP/1.1\r\n${filler(2047 - 16 - 14 - 12)}screenshot.png`], png],
  ['the marker after a zero byte', ['GET /\0screenshot.png HTTP/1.1\r\n\r\n'], page],
  ['the marker in a later packet', ['GET / HTTP/1.1\r\n', 'Referer: /screenshot.png\r\n\r\n'], page],
  ['a long request whose end arrives later', [`GET /screenshot.png HTTP/1.1\r\n${filler(6000)}`, filler(6000) + '\r\n'], png],
];

for (const [name, parts, body] of requests) {
  test(`${name} gets ${body === png ? 'the PNG' : 'the page'}, byte-exact`, async () => {
    assert.equal(mismatch(await exchange(server.port, parts), responseFor(body)), null);
  });
}

test('a connection closed before sending anything gets nothing, and the loop goes on', async () => {
  assert.equal(mismatch(await exchange(server.port, [''], { halfClose: true }), Buffer.alloc(0)), null);
  await assertServes(server.port, page);
});

test('a peer that resets mid-response costs only its own response', async () => {
  for (let i = 0; i < 5; i++) {
    await new Promise((resolve) => {
      const socket = net.connect(server.port, '127.0.0.1', () => socket.write('GET /screenshot.png HTTP/1.1\r\n\r\n'));
      socket.once('data', () => { socket.resetAndDestroy(); resolve(); });
      socket.on('error', resolve);
    });
  }
  await assertServes(server.port, png);
});

test('two clients at once each get their own complete response', async () => {
  await Promise.all([assertServes(server.port, page), assertServes(server.port, png)]);
});

test('a silent connection holds up nobody and is closed without a response', async () => {
  const silent = silentConnection(server.port);
  const opened = await silent.connected;
  await assertServes(server.port, page);
  const { bytes, at } = await silent.closed;
  assert.equal(bytes.length, 0);
  assert.ok(at - opened < 10000, 'closed after the receive bound, not held open');
});
