// Raw HTTP over loopback, so tests see exactly the bytes the server sends.
import net from 'node:net';
import fs from 'node:fs';
import path from 'node:path';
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

// Sends the parts (strings or buffers, the later ones after a pause each)
// and gives everything the server sent until it closed.
export function exchange(port, parts, { pauseMs = 100, timeout = 15000 } = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const received = [];
    const timer = setTimeout(() => {
      socket.destroy();
      reject(new Error(`no close within ${timeout} ms after ${Buffer.concat(received).length} bytes`));
    }, timeout);
    socket.on('data', (d) => received.push(d));
    socket.on('error', (e) => { clearTimeout(timer); reject(e); });
    socket.on('close', () => { clearTimeout(timer); resolve(Buffer.concat(received)); });
    socket.on('connect', async () => {
      for (const [i, part] of parts.entries()) {
        if (i > 0) await new Promise((r) => setTimeout(r, pauseMs));
        if (!socket.destroyed) socket.write(part);
      }
    });
  });
}

export const get = (port, target = '/') => exchange(port, [`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`]);

// A connection that sends nothing; resolves with what it received once the server closes it.
export function silentConnection(port) {
  const socket = net.connect(port, '127.0.0.1');
  const received = [];
  socket.on('data', (d) => received.push(d));
  // A reset counts as closed too; what matters is that nothing was sent.
  socket.on('error', () => {});
  const closed = new Promise((resolve) => socket.on('close', () => resolve(Buffer.concat(received))));
  const connected = new Promise((resolve) => socket.on('connect', resolve));
  return { socket, connected, closed };
}
