// Out of file descriptors, accept fails until a connection closes; the loop
// must wait rather than spin, and serve everyone once descriptors free up.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';
import { startServer, wrapper } from '../lib/launcher.mjs';
import { assertServes, backlogTaken, silentConnection } from '../lib/http.mjs';
import { until } from '../lib/wait.mjs';

const cpuSeconds = (pid) => {
  const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in clock ticks
};

test('a failing accept pauses instead of spinning', { skip: wrapper ? 'needs a native process to limit' : false }, async () => {
  // Room for the standard streams, the listener and a handful of connections.
  const limit = 10;
  const server = await startServer([], { wrapper: ['prlimit', `--nofile=${limit}`, '--'] });
  try {
    const silent = Array.from({ length: limit }, () => silentConnection(server.port));
    await Promise.all(silent.map((s) => s.connected));
    // Accept fails once no descriptor number below the limit is left.
    const full = () => Array.from({ length: limit }, (_, fd) => fs.existsSync(`/proc/${server.child.pid}/fd/${fd}`))
      .every(Boolean);
    await until(full, 'use of every descriptor');
    assert.equal(backlogTaken(server.port), false, 'connections are left waiting for accept');
    const before = cpuSeconds(server.child.pid);
    await sleep(1000);
    const used = cpuSeconds(server.child.pid) - before;
    assert.ok(used < 0.1, `the loop used ${used} s of CPU in 1 s while accept kept failing`);
    for (const s of silent) s.socket.destroy();
    await assertServes(server.port);
  } finally {
    await server.stop();
  }
});
