// Clients that misbehave: resets at every stage of the exchange, random
// bytes, junk, nothing at all, half a request line. Each costs at most its
// own response.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import net from 'node:net';
import {
  fetchRaw, mismatch, assertStillServing, assertHealthy,
  pageRequest, pageResponse, pngRequest, pngResponse,
} from '../lib/http.mjs';
import { startServer } from '../lib/launcher.mjs';
import { uploader } from '../lib/peers.mjs';

let server;
before(async () => { server = await startServer(); });
after(async () => { await server.stop(); });

// Opens a connection and lets act(socket, event) drive it; settles when the
// socket has closed, however that happens, or after a bound.
function peer(port, act, { allowHalfOpen = false } = {}) {
  return new Promise((resolve) => {
    const socket = net.connect({ port, host: '127.0.0.1', allowHalfOpen });
    const timer = setTimeout(() => socket.destroy(), 10000);
    socket.on('error', () => {});
    socket.on('close', () => { clearTimeout(timer); resolve(); });
    socket.on('connect', () => act(socket, 'connect'));
    socket.on('data', () => act(socket, 'data'));
    socket.on('end', () => act(socket, 'end'));
  });
}

const on = (wanted, what) => (socket, event) => { if (event === wanted) what(socket); };
const reset = (socket) => socket.resetAndDestroy();
const sendAndClose = (bytes) => on('connect', (socket) => { socket.write(bytes); socket.destroy(); });
const sendAndReset = (bytes) => on('connect', (socket) => { socket.write(bytes, () => reset(socket)); });
const randomBytes = () => crypto.randomBytes(1 + crypto.randomInt(1500));

// Name, then how one such client behaves.
const misbehaviours = [
  ['resets before sending anything', () => on('connect', reset)],
  ['closes before sending anything', () => on('connect', (socket) => socket.end())],
  ['resets right after its request for the page', () => sendAndReset(pageRequest)],
  ['resets right after its request for the PNG', () => sendAndReset(pngRequest)],
  ['resets during the page', () => sendAndResetOnData(pageRequest)],
  ['resets during the PNG', () => sendAndResetOnData(pngRequest)],
  ['resets after the whole PNG', () => resetAtEnd(pngRequest)],
  ['closes right after its request', () => sendAndClose(pngRequest)],
  ['sends random bytes and closes', () => sendAndClose(randomBytes())],
  ['sends random bytes and resets', () => sendAndReset(randomBytes())],
  ['sends 4 KB of junk and closes', () => sendAndClose(crypto.randomBytes(4096))],
  ['sends 4 KB of junk and resets', () => sendAndReset(crypto.randomBytes(4096))],
  ['sends half a request line and closes', () => sendAndClose('GET /screensh')],
];

function sendAndResetOnData(request) {
  return (socket, event) => {
    if (event === 'connect') socket.write(request);
    if (event === 'data') reset(socket);
  };
}

// Reads the response to its end, then resets while the server drains.
function resetAtEnd(request) {
  const act = (socket, event) => {
    if (event === 'connect') socket.write(request);
    if (event === 'end') reset(socket);
  };
  return { allowHalfOpen: true, act };
}

const rounds = 20;

for (const [name, make] of misbehaviours) {
  test(`a client that ${name}, ${rounds} times`, async () => {
    for (let i = 0; i < rounds; i++) {
      const behaviour = make();
      if (typeof behaviour === 'function') await peer(server.port, behaviour);
      else await peer(server.port, behaviour.act, behaviour);
    }
    await assertStillServing(server);
  });
}

test('all of them at once, mixed with real requests', { timeout: 30000 }, async () => {
  const crowd = [];
  for (let i = 0; i < 5; i++) {
    for (const [, make] of misbehaviours) {
      const behaviour = make();
      crowd.push(typeof behaviour === 'function' ? peer(server.port, behaviour)
        : peer(server.port, behaviour.act, behaviour));
    }
    crowd.push(fetchRaw(server.port, pageRequest, { timeout: 20000 })
      .then((got) => assert.equal(mismatch(got, pageResponse), null)));
  }
  await Promise.all(crowd);
  await assertStillServing(server);
});

// Whatever the request holds, a client that sends it whole and then reads
// gets the page; a long one must not lose its response to a reset.
const oddRequests = [
  ['random bytes', randomBytes],
  ['4 KB of junk', () => Buffer.alloc(4096, 'x')],
  ['half a request line', () => 'GET /ind'],
  ['one zero byte', () => Buffer.from([0])],
];

for (const [name, make] of oddRequests) {
  test(`${name}, then a half-close, gets the whole page`, async () => {
    for (let i = 0; i < rounds; i++) {
      const got = await fetchRaw(server.port, make(), { halfClose: true });
      assert.equal(mismatch(got, pageResponse), null, `round ${i}`);
    }
    await assertStillServing(server);
  });
}

// The drain after a response reads what a client still sends, but only for
// its bound: one client uploading for 20 s once held the whole server.
test('16 clients that keep uploading after their request hold up nobody', { timeout: 60000 }, async () => {
  const uploads = Array.from({ length: 16 }, (_, i) => {
    const [request, expected] = i % 2 ? [pngRequest, pngResponse] : [pageRequest, pageResponse];
    return uploader(server.port, request, expected.length).then((got) => ({ got, expected }));
  });
  for (let i = 0; i < 10; i++) {
    const started = Date.now();
    assert.equal(mismatch(await fetchRaw(server.port, pageRequest, { timeout: 20000 }), pageResponse), null);
    assert.ok(Date.now() - started < 2000, `page ${i} answered after ${Date.now() - started} ms`);
  }
  for (const [i, { got, expected }] of (await Promise.all(uploads)).entries()) {
    // Cut off mid-upload, the client may see a reset, but only after its whole response.
    assert.equal(mismatch({ bytes: got.bytes }, expected), null, `uploader ${i}`);
    assert.ok(got.heldMs < 5000, `uploader ${i} was drained for ${got.heldMs} ms`);
  }
  await assertStillServing(server);
});

test('the server is still healthy at the end', () => assertHealthy(server));
