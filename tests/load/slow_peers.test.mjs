// Peers that hold a connection without taking part: silent ones and ones
// that never read. Neither may hold up a real request for long.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';
import {
  fetchRaw, mismatch, assertStillServing, assertHealthy, silentConnection, serverHasRead, serverEndClosing,
  exchange, backlogTaken, pageRequest, pageResponse, pngRequest, pngResponse,
} from '../lib/http.mjs';
import { until } from '../lib/wait.mjs';
import { stalledReader, socatMissing } from '../lib/peers.mjs';
import { startServer, wrapper } from '../lib/launcher.mjs';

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

// Stalled readers once held the loop for the whole send bound each, one after
// another: 20 of them kept a page request waiting 100 s. And a request sent
// 100 ms after its connect, during such a stall, was reset: its first-bytes
// bound ran out while the loop was busy with others.
const stalls = [
  ['a page request while 20 readers of the PNG stall', 20, 0],
  ['a request sent 100 ms after connecting while 4 readers of the PNG stall', 4, 100],
];

for (const [name, readers, delayMs] of stalls) {
  test(`${name} is answered at once, and each reader gets all of the PNG once it reads on`,
    { skip: socatMissing, timeout: 60000 }, async () => {
      const stalled = Array.from({ length: readers }, () => stalledReader(server.port, pngRequest));
      try {
        await Promise.all(stalled.map((s) => s.connected));
        const started = Date.now();
        const got = await exchange(server.port, [pageRequest], { delayMs, timeout: 20000 });
        assert.equal(mismatch(got, pageResponse), null);
        assert.ok(Date.now() - started < 2000, `answered after ${Date.now() - started} ms`);
        // Slow but steady readers keep their responses.
        await Promise.all(stalled.map((s) => s.started));
        for (const s of stalled) s.resume();
        for (const [i, received] of (await Promise.all(stalled.map((s) => s.closed))).entries())
          assert.equal(mismatch({ bytes: received }, pngResponse), null, `stalled reader ${i}`);
      } finally {
        for (const s of stalled) s.stop();
      }
      await assertStillServing(server);
    });
}

// More silent clients than the server keeps connections for, each opening
// a new connection just before the server's first-bytes bound would close its
// last one, as a misbehaving tool would; a connection ends only when the
// server closes it. stop() ends them all.
function silentCrowd(port, size) {
  const stop = new AbortController();
  const members = [];
  const member = async () => {
    while (!stop.signal.aborted) {
      members.push(silentConnection(port));
      // Every 4.5 s, whether or not the server has closed the last one meanwhile.
      await sleep(receiveBoundMs - 500, null, { signal: stop.signal }).catch(() => {});
    }
  };
  const running = Array.from({ length: size }, member);
  return {
    connected: () => Promise.all(members.map((m) => m.connected)),
    stop: async () => {
      stop.abort();
      for (const m of members) m.socket.destroy();
      await Promise.all(running);
    },
  };
}

test('a request gets in while a silent crowd larger than the pool holds every slot',
  { timeout: 60000 }, async () => {
    const crowd = silentCrowd(server.port, 600);
    try {
      await crowd.connected();
      await until(() => backlogTaken(server.port), 'accept of the crowd');
      for (const [request, expected] of [[pageRequest, pageResponse], [pngRequest, pngResponse]]) {
        const started = Date.now();
        const got = await fetchRaw(server.port, request, { timeout: 20000 });
        assert.equal(mismatch(got, expected), null);
        assert.ok(Date.now() - started < 2000, `answered after ${Date.now() - started} ms`);
      }
    } finally {
      await crowd.stop();
    }
    await assertStillServing(server);
  });

// With few descriptors, the pool is smaller than usual, and one that the
// server did not open (inherited from whoever started it) can run out first:
// accept then fails, and a silent connection must make room all the same.
const nullDevice = fs.openSync('/dev/null', 'r');
const descriptorLimits = [
  ['a limit of 64 descriptors', 0],
  ['a limit of 64 descriptors, 16 of them inherited', 16],
];
const realRequests = 40;
const answerBoundMs = 6000;

for (const [name, inherited] of descriptorLimits) {
  test(`at ${name}, each of ${realRequests} requests is answered within 6 s while 600 silent clients reconnect`,
    { skip: wrapper ? 'Windows sets no descriptor limit to lower' : false, timeout: 120000 }, async () => {
      const limited = await startServer([], {
        wrapper: ['prlimit', '--nofile=64', '--'],
        extraFds: Array(inherited).fill(nullDevice),
      });
      const crowd = silentCrowd(limited.port, 600);
      try {
        await crowd.connected();
        for (let i = 0; i < realRequests; i++) {
          const [request, expected] = i % 2 ? [pngRequest, pngResponse] : [pageRequest, pageResponse];
          const started = Date.now();
          const got = await fetchRaw(limited.port, request, { timeout: answerBoundMs });
          assert.equal(mismatch(got, expected), null, `request ${i}`);
          assert.ok(Date.now() - started < answerBoundMs, `request ${i} answered after ${Date.now() - started} ms`);
        }
      } finally {
        await crowd.stop();
      }
      await assertStillServing(limited);
      await limited.stop();
    });
}

// Readers that take 16 KB/s each, each with little of its response held on
// the server's side, once filled the pool with responses that would take
// 20 s each, and a newcomer waited for one of them to end.
const trickler = process.env.ORBALIX_TRICKLING_READERS;

test('while 256 readers trickle the PNG at 16 KB/s, a request is answered within 6 s',
  { skip: trickler ? false : 'needs the trickling readers (ORBALIX_TRICKLING_READERS)', timeout: 60000 }, async () => {
    const readers = spawn(trickler, [String(server.port), '256', '16384'], { stdio: ['pipe', 'pipe', 'inherit'] });
    const ended = new Promise((resolve) => readers.on('exit', resolve));
    try {
      await new Promise((resolve, reject) => {
        readers.stdout.on('data', (d) => { if (String(d).includes('reading')) resolve(); });
        ended.then(() => reject(new Error('the readers ended before they all read')));
      });
      for (const [request, expected] of [[pageRequest, pageResponse], [pngRequest, pngResponse]]) {
        const started = Date.now();
        const got = await fetchRaw(server.port, request, { timeout: answerBoundMs });
        assert.equal(mismatch(got, expected), null);
        assert.ok(Date.now() - started < answerBoundMs, `answered after ${Date.now() - started} ms`);
      }
    } finally {
      readers.stdin.end();
      await ended;
    }
    await assertStillServing(server);
  });

test('the server is still healthy at the end', () => assertHealthy(server));
