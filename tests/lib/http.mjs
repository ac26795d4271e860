// Raw HTTP over loopback, so tests see exactly the bytes the server sends.
// One rule for every client here: it never rejects. Each outcome (the bytes,
// a socket error, a timeout) is a value the test judges, with mismatch().
import net from 'node:net';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import { root, pageFile } from './launcher.mjs';

export const page = fs.readFileSync(pageFile);
export const png = fs.readFileSync(path.join(root, 'assets/screenshot.png'));

// The skin picture files by key, with the content type their kind stands for.
const SKIN_TYPES = { '.svg': 'image/svg+xml', '.jpg': 'image/jpeg' };
const skinFolder = path.join(root, 'assets/skins');
export const skinPictures = new Map(fs.readdirSync(skinFolder).map((name) => {
  const extension = path.extname(name);
  return [path.basename(name, extension), { body: fs.readFileSync(path.join(skinFolder, name)), type: SKIN_TYPES[extension] }];
}));

// The exact response for the page or the capture, or for a body of the given type.
export function responseFor(body, type = body === png ? 'image/png' : 'text/html; charset=utf-8') {
  const head = `HTTP/1.1 200 OK\r\nContent-Type: ${type}\r\nContent-Length: ${body.length}\r\nConnection: close\r\n\r\n`;
  return Buffer.concat([Buffer.from(head, 'latin1'), body]);
}

export const pageResponse = responseFor(page);
export const pngResponse = responseFor(png);
// A plain GET of target, as a browser would send it.
export const request = (target = '/') => `GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`;
export const pageRequest = request('/');
export const pngRequest = request('/screenshot.png');

// The kernel's view of a loopback connection, so tests can see a server's
// side of it whatever process holds it (Wine's included). ss asks the kernel
// for just that socket; the whole table can be huge on a busy machine.
function tcpEntry(localPort, remotePort) {
  const filter = remotePort === null ? `sport = :${localPort}` : `sport = :${localPort} and dport = :${remotePort}`;
  const args = ['-Htn', ...(remotePort === null ? ['-l'] : ['state', 'all']), `( ${filter} )`];
  const [line] = execFileSync('ss', args, { encoding: 'latin1' }).trim().split('\n').filter(Boolean);
  if (!line) return null;
  // For a listener, the receive queue is its backlog of finished handshakes.
  const [state, rx, tx] = line.trim().split(/\s+/);
  return { state, rx: Number(rx), tx: Number(tx) };
}

// The server has read every byte the client at clientPort sent it: the
// client has none left unacknowledged and the server none left unread.
export const serverHasRead = (port, clientPort) => tcpEntry(clientPort, port)?.tx === 0
  && tcpEntry(port, clientPort)?.rx === 0;

// Something listens on port.
export const listening = (port) => tcpEntry(port, null) !== null;

// The server has taken every finished handshake off its listen backlog.
export const backlogTaken = (port) => tcpEntry(port, null)?.rx === 0;

// The server's end of the connection from clientPort is no longer open both
// ways: it has shut down its sending side or closed.
export const serverEndClosing = (port, clientPort) => tcpEntry(port, clientPort)?.state !== 'ESTAB';

// Sends parts (strings or buffers) on one new connection and collects what
// comes back until the server closes. Each later part goes out once the
// response has begun: the server has read what came before, so the later
// part arrives in a later read for sure. `error` is the socket's error code,
// or 'TIMEOUT'; `at` is when the connection closed (Date.now()). With
// delayMs, the first part goes out that long after the connection opened.
export function exchange(port, parts, { timeout = 15000, halfClose = false, delayMs = 0 } = {}) {
  return new Promise((resolve) => {
    // Half-open, so that a later part still goes out after the response has ended.
    const socket = net.connect({ port, host: '127.0.0.1', allowHalfOpen: true });
    const chunks = [];
    let error = null;
    const timer = setTimeout(() => { error = 'TIMEOUT'; socket.destroy(); }, timeout);
    const answered = new Promise((started) => socket.once('data', started));
    const ended = new Promise((end) => socket.once('end', end));
    socket.on('data', (d) => chunks.push(d));
    socket.on('error', (e) => { error ??= e.code ?? e.message; });
    socket.on('close', () => {
      clearTimeout(timer);
      resolve({ bytes: Buffer.concat(chunks), error, at: Date.now() });
    });
    socket.on('connect', async () => {
      if (delayMs > 0) await new Promise((wait) => setTimeout(wait, delayMs));
      for (const [i, part] of parts.entries()) {
        if (i > 0) await answered;
        if (socket.destroyed) return;
        if (part.length > 0) socket.write(part);
      }
      if (halfClose) socket.end();
      await ended;
      socket.end();
    });
  });
}

// One request on a new connection: exchange(port, [bytes]).
export const fetchRaw = (port, bytes, options) => exchange(port, [bytes], options);

// A plain GET of target.
export const get = (port, target = '/', options) => fetchRaw(port, request(target), options);

// Describes an outcome that is not the expected response, briefly; null when it is.
export function mismatch(got, expected) {
  if (got.error) return `error ${got.error} after ${got.bytes.length} bytes`;
  if (got.bytes.equals(expected)) return null;
  return `${got.bytes.length} bytes instead of ${expected.length}: ` +
    JSON.stringify(got.bytes.subarray(0, 80).toString('latin1'));
}

// Asserts that a GET of target gets body's exact response.
export async function assertServes(port, body = page, target = body === png ? '/screenshot.png' : '/') {
  assert.equal(mismatch(await get(port, target), responseFor(body)), null, `GET ${target}`);
}

// A connection that sends nothing. `connected` gives when it opened and
// `closed` what it received and when it closed, however it closed.
export function silentConnection(port) {
  const socket = net.connect(port, '127.0.0.1');
  const chunks = [];
  socket.on('data', (d) => chunks.push(d));
  socket.on('error', () => {});
  const connected = new Promise((resolve) => socket.on('connect', () => resolve(Date.now())));
  const closed = new Promise((resolve) => socket.on('close', () => resolve({ bytes: Buffer.concat(chunks), at: Date.now() })));
  return { socket, connected, closed };
}

// The end of every fault check: the server still runs, answers both assets
// byte-exactly, and has said nothing on stderr (where a sanitizer reports).
export async function assertStillServing(server) {
  await assertServes(server.port, page);
  await assertServes(server.port, png);
  assertHealthy(server);
}

export function assertHealthy(server) {
  assert.equal(server.child.exitCode, null, 'the server has not exited');
  assert.equal(server.child.signalCode, null, 'the server has not been killed by a signal');
  assert.equal(server.stderr(), '', 'the server wrote nothing to stderr');
}
