// Out of file descriptors, accept fails. While no connection may give up its
// place, the loop must wait rather than spin; once one frees its descriptor,
// newcomers take the places of silent ones until a request gets in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';
import { startServer, wrapper } from '../lib/launcher.mjs';
import { assertServes, pageRequest, silentConnection } from '../lib/http.mjs';

const cpuSeconds = (pid) => {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in clock ticks
};

// Reads its whole response and then keeps the connection open, so that the
// server drains it for the drain bound; resolves once the response has ended.
function lingeringClient(port) {
  const socket = net.connect({ port, host: '127.0.0.1', allowHalfOpen: true });
  socket.on('error', () => {});
  socket.on('connect', () => socket.write(pageRequest));
  socket.resume();
  return { socket, ended: new Promise((resolve) => socket.once('end', resolve)) };
}

test('a failing accept rests instead of spinning, and a request gets in once a descriptor is free',
  { skip: wrapper ? 'needs a native process to limit' : false }, async () => {
    // The standard streams, five inherited descriptors and the listener
    // leave one for a connection.
    const nullDevice = fs.openSync('/dev/null', 'r');
    const server = await startServer([], {
      wrapper: ['prlimit', '--nofile=10', '--'],
      extraFds: Array(5).fill(nullDevice),
    });
    fs.closeSync(nullDevice);
    const lingering = lingeringClient(server.port);
    const silent = [];
    try {
      // Its drain holds the last descriptor, and a drain is never cut for a newcomer.
      await lingering.ended;
      silent.push(...Array.from({ length: 4 }, () => silentConnection(server.port)));
      await Promise.all(silent.map((s) => s.connected));
      const before = cpuSeconds(server.child.pid);
      await sleep(1000);
      const used = cpuSeconds(server.child.pid) - before;
      assert.ok(used < 0.1, `the loop used ${used} s of CPU in 1 s while accept kept failing`);
      await assertServes(server.port);
    } finally {
      lingering.socket.destroy();
      for (const s of silent) s.socket.destroy();
      await server.stop();
    }
  });
