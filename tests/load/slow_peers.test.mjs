// Peers that hold a connection without taking part: silent ones and ones
// that never read. Neither may hold up a real request for long.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import {
  fetchRaw, mismatch, assertStillServing, assertHealthy, silentConnection, serverHasRead, serverEndClosing,
  backlogTaken, pageRequest, pageResponse, pngRequest, pngResponse,
} from '../lib/http.mjs';
import { until } from '../lib/wait.mjs';
import { startServer } from '../lib/launcher.mjs';

// How long the server waits for first bytes, and for one response to leave.
const receiveBoundMs = 5000;
const sendBoundMs = 5000;

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

test('a request is answered within 1 s while 8 silent connections are held', { timeout: 30000 }, async () => {
  const silent = Array.from({ length: 8 }, () => silentConnection(server.port));
  const openedAt = await Promise.all(silent.map((s) => s.connected));
  await until(() => backlogTaken(server.port), 'accept of the silent connections');
  for (const [request, expected] of [[pageRequest, pageResponse], [pngRequest, pngResponse]]) {
    const started = Date.now();
    const got = await fetchRaw(server.port, request, { timeout: 1000 });
    assert.equal(mismatch(got, expected), null);
    assert.ok(Date.now() - started < 1000, 'answered within 1 s');
  }
  const closings = await Promise.all(silent.map((s) => s.closed));
  for (const [i, { bytes, at }] of closings.entries()) {
    assert.equal(bytes.length, 0, 'a silent connection gets no response');
    const held = at - openedAt[i];
    assert.ok(held >= receiveBoundMs - 1000 && held < receiveBoundMs + 5000,
      `closed after the receive bound, held ${held} ms`);
  }
  await assertStillServing(server);
});

// Asks for an asset and does not read; later reads what is left and
// reports what arrived before the server closed.
function nonReader(port, request) {
  const socket = net.connect(port, '127.0.0.1');
  socket.pause();
  const chunks = [];
  const connected = new Promise((resolve) => socket.on('connect', () => { socket.write(request); resolve(); }));
  socket.on('data', (d) => chunks.push(d));
  const closed = new Promise((resolve) => {
    socket.on('error', () => {});
    socket.on('close', () => resolve(Buffer.concat(chunks)));
  });
  return { socket, connected, resume: () => socket.resume(), closed };
}

const nonReaders = [
  ['the PNG', pngRequest, pngResponse],
  ['the page', pageRequest, pageResponse],
];

for (const [name, request, expected] of nonReaders) {
  test(`a client that asks for ${name} and never reads holds the loop at most the send bound`,
    { timeout: 30000 }, async () => {
      const stuck = nonReader(server.port, request);
      await stuck.connected;
      // The server has its request and is sending to it.
      await until(() => serverHasRead(server.port, stuck.socket.localPort), 'read of the stuck request');
      const started = Date.now();
      const got = await fetchRaw(server.port, pageRequest, { timeout: sendBoundMs + 5000 });
      assert.equal(mismatch(got, pageResponse), null, 'the next client is served');
      assert.ok(Date.now() - started < sendBoundMs + 3000, 'within the send bound');
      // Once the server has given up on it or finished, what arrived is the
      // start of the response, never anything else.
      await until(() => serverEndClosing(server.port, stuck.socket.localPort), 'end of the stuck response');
      stuck.resume();
      const received = await stuck.closed;
      assert.ok(expected.subarray(0, received.length).equals(received),
        'what the stuck client got is the start of its response');
      await assertStillServing(server);
    });
}

test('the server is still healthy at the end', () => assertHealthy(server));
