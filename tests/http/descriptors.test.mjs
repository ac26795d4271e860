// Out of file descriptors, accept fails until a connection closes; the loop
// must wait rather than spin, and serve everyone once descriptors free up.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { startServer, wrapper, exe } from '../lib/launcher.mjs';
import { page, responseFor, get, silentConnection } from '../lib/http.mjs';

const cpuSeconds = (pid) => {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in clock ticks
};

test('a failing accept pauses instead of spinning', { skip: wrapper ? 'needs a native process to limit' : false }, async () => {
  // Room for the standard streams, the listener and a handful of connections.
  const server = await startServer(['--nofile=10', '--', exe, '--no-open', '--port', '0'],
    { exe: 'prlimit', wrapper: '' });
  try {
    const silent = Array.from({ length: 10 }, () => silentConnection(server.port));
    await Promise.all(silent.map((s) => s.connected));
    await sleep(300);
    const before = cpuSeconds(server.child.pid);
    await sleep(1000);
    const used = cpuSeconds(server.child.pid) - before;
    assert.ok(used < 0.1, `the loop used ${used} s of CPU in 1 s while accept kept failing`);
    for (const s of silent) s.socket.destroy();
    assert.ok((await get(server.port)).equals(responseFor(page)), 'served once descriptors are free again');
  } finally {
    await server.stop();
  }
});
