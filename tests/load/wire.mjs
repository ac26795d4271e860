// Raw loopback clients for the load and fault checks. They never reject:
// every outcome (bytes, socket error, timeout) is a value the test judges.
import net from 'node:net';
import assert from 'node:assert/strict';
import { startServer } from '../lib/launcher.mjs';
import { page, png, responseFor } from '../lib/http.mjs';

export const pageResponse = responseFor(page);
export const pngResponse = responseFor(png);
export const pageRequest = 'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n';
export const pngRequest = 'GET /screenshot.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n';

export { setTimeout as sleep } from 'node:timers/promises';

// Sends request on a new connection and collects what comes back until the
// server closes. `error` is the socket's error code, or 'TIMEOUT'.
export function fetchRaw(port, request, { timeout = 10000, halfClose = false } = {}) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    let error = null;
    const timer = setTimeout(() => { error = 'TIMEOUT'; socket.destroy(); }, timeout);
    socket.on('connect', () => {
      if (request.length > 0) socket.write(request);
      if (halfClose) socket.end();
    });
    socket.on('data', (d) => chunks.push(d));
    socket.on('error', (e) => { error ??= e.code ?? e.message; });
    socket.on('close', () => {
      clearTimeout(timer);
      resolve({ bytes: Buffer.concat(chunks), error });
    });
  });
}

// Describes a response that is not the expected one, briefly.
export function mismatch(got, expected) {
  if (got.error) return `error ${got.error} after ${got.bytes.length} bytes`;
  if (got.bytes.equals(expected)) return null;
  return `${got.bytes.length} bytes instead of ${expected.length}: ` +
    JSON.stringify(got.bytes.subarray(0, 80).toString('latin1'));
}

// Starts the launcher on a free port with no browser, for one test file.
export const launch = () => startServer();

// The end of every check: the server still runs, answers both assets
// byte-exactly, and has said nothing on stderr (where a sanitizer reports).
export async function assertStillServing(server) {
  for (const [request, expected] of [[pageRequest, pageResponse], [pngRequest, pngResponse]]) {
    const got = await fetchRaw(server.port, request);
    assert.equal(mismatch(got, expected), null);
  }
  assertHealthy(server);
}

export function assertHealthy(server) {
  assert.equal(server.child.exitCode, null, 'the server has not exited');
  assert.equal(server.child.signalCode, null, 'the server has not been killed by a signal');
  assert.equal(server.stderr(), '', 'the server wrote nothing to stderr');
}
