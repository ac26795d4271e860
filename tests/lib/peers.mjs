// Clients that hold the server's attention without taking part in the usual
// way: one that reads through a tiny receive window and then stops, and one
// that keeps sending after its request.
import { spawn, spawnSync } from 'node:child_process';
import net from 'node:net';

// Node cannot shrink a socket's receive buffer; socat can.
export const socatMissing = spawnSync('socat', ['-V']).error ? 'needs socat' : false;

// Asks for request through a 4 KB receive window and stops reading once the
// first bytes arrive, so the server's sends to it stall. `connected`
// resolves once the request goes out, `started` once the first bytes are
// in; `resume()` reads on, and `closed` gives every byte it received.
export function stalledReader(port, request) {
  const child = spawn('socat', ['-d', '-d', '-', `TCP:127.0.0.1:${port},rcvbuf=4096,mss=1460`],
    { stdio: ['pipe', 'pipe', 'pipe'] });
  let log = '';
  const connected = new Promise((resolve) => child.stderr.on('data', (d) => {
    log += d;
    if (log.includes('starting data transfer loop')) resolve();
  }));
  const chunks = [];
  const started = new Promise((resolve) => child.stdout.once('data', () => {
    child.stdout.pause();
    resolve();
  }));
  child.stdout.on('data', (d) => chunks.push(d));
  // An open input keeps socat from half-closing and giving up early.
  child.stdin.write(request);
  const closed = new Promise((resolve) => child.on('close', () => resolve(Buffer.concat(chunks))));
  return {
    connected,
    started,
    closed,
    resume: () => child.stdout.resume(),
    stop: () => { child.stdin.end(); child.kill(); },
  };
}

// Sends request, then keeps uploading until the server closes or boundMs
// passes, reading its response all the while. `closed` gives the bytes it
// received, the socket's error code and how long it was sending after the
// response was complete.
export function uploader(port, request, responseLength, { boundMs = 20000 } = {}) {
  return new Promise((resolve) => {
    // Half-open, so the server's end of the response does not stop the upload.
    const socket = net.connect({ port, host: '127.0.0.1', allowHalfOpen: true });
    const chunks = [];
    let received = 0;
    let completeAt = null;
    let error = null;
    const filler = Buffer.alloc(65536, 'u');
    const bound = setTimeout(() => socket.destroy(), boundMs);
    // As fast as the connection takes it.
    const pump = () => { while (socket.writable && socket.write(filler)); };
    socket.on('connect', () => {
      socket.write(request);
      pump();
    });
    socket.on('drain', pump);
    socket.on('data', (d) => {
      chunks.push(d);
      received += d.length;
      if (received >= responseLength) completeAt ??= Date.now();
    });
    socket.on('error', (e) => { error ??= e.code ?? e.message; });
    socket.on('close', () => {
      clearTimeout(bound);
      resolve({ bytes: Buffer.concat(chunks), error, heldMs: completeAt === null ? null : Date.now() - completeAt });
    });
  });
}
