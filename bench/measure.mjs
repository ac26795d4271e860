// Measures the launcher against nginx and the bare loop side by side and
// prints one table. Started by bench/run, which builds what it needs.
// Usage: node bench/measure.mjs LAUNCHER BARE_LOOP FIRST_BYTE WORKDIR
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// nginx and the bare loop cannot report the port they got, so they are given
// one the system just handed out and took back.
async function freePort() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const [launcherExe, bareExe, firstByteExe, work] = process.argv.slice(2);
const rounds = Number(process.env.BENCH_ROUNDS ?? 5);
const seconds = Number(process.env.BENCH_SECONDS ?? 2);
const starts = Number(process.env.BENCH_STARTS ?? 25);

const assets = {
  page: { file: path.join(root, 'build/native/index.html'), type: 'text/html; charset=utf-8', target: '/' },
  png: { file: path.join(root, 'assets/screenshot.png'), type: 'image/png', target: '/screenshot.png' },
};
const loads = [{ conns: 1, threads: 1 }, { conns: 16, threads: 4 }];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};


async function waitForPort(port) {
  for (let i = 0; i < 200; i++) {
    const up = await new Promise((resolve) => {
      const s = net.connect(port, '127.0.0.1', () => { s.destroy(); resolve(true); });
      s.on('error', () => resolve(false));
    });
    if (up) return;
    await sleep(25);
  }
  throw new Error(`nothing listens on ${port}`);
}

const children = [];
let finished = false;
function start(file, args, options = {}) {
  const child = spawn(file, args, { stdio: ['ignore', 'pipe', 'inherit'], ...options });
  children.push(child);
  // A server that ends during the run spoils it; say which and how.
  child.on('exit', (code, signal) => {
    if (!finished) process.stderr.write(`${path.basename(file)} ${args.join(' ')} ended: ${signal ?? `exit ${code}`}\n`);
  });
  return child;
}
process.on('exit', () => { finished = true; for (const c of children) c.kill('SIGTERM'); });

// The launcher names the port it bound in its banner.
function startLauncher() {
  const child = start(launcherExe, ['--no-open', '--port', '0']);
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.on('exit', (code) => reject(new Error(`launcher exited with ${code}`)));
  });
}

// One worker, no keep-alive, no access log, the same bytes and content types;
// sendfile off (nginx's own default) copies through user space as the
// launcher does, sendfile on hands the file to the kernel.
async function startNginx(sendfile) {
  const prefix = path.join(work, `nginx-sendfile-${sendfile}`);
  const www = path.join(prefix, 'www');
  fs.mkdirSync(www, { recursive: true });
  fs.copyFileSync(assets.page.file, path.join(www, 'index.html'));
  fs.copyFileSync(assets.png.file, path.join(www, 'screenshot.png'));
  const port = await freePort();
  const conf = `worker_processes 1;
pid ${prefix}/nginx.pid;
error_log ${prefix}/error.log;
${process.getuid() === 0 ? 'user root;' : ''}
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_timeout 0;
  sendfile ${sendfile};
  server_tokens off;
  client_body_temp_path ${prefix}/body;
  proxy_temp_path ${prefix}/proxy;
  fastcgi_temp_path ${prefix}/fastcgi;
  uwsgi_temp_path ${prefix}/uwsgi;
  scgi_temp_path ${prefix}/scgi;
  server {
    listen 127.0.0.1:${port};
    root ${www};
    location = /screenshot.png { types { } default_type image/png; }
    location / { types { } default_type "${assets.page.type}"; try_files /index.html =404; }
  }
}
`;
  fs.writeFileSync(path.join(prefix, 'nginx.conf'), conf);
  start('nginx', ['-p', prefix, '-e', path.join(prefix, 'error.log'), '-c', path.join(prefix, 'nginx.conf'),
    '-g', 'daemon off;']);
  await waitForPort(port);
  return { port };
}

// The bare loop serves one body, so there is one per asset.
async function startBare(asset) {
  const port = await freePort();
  start(bareExe, [String(port), asset.file, asset.type]);
  await waitForPort(port);
  return { port };
}

const units = { us: 1, ms: 1e3, s: 1e6 };
function wrk(port, asset, { conns, threads }) {
  const url = `http://127.0.0.1:${port}${asset.target}`;
  const r = spawnSync('wrk', [`-t${threads}`, `-c${conns}`, `-d${seconds}s`, '--latency', url], { encoding: 'utf8' });
  const out = r.stdout;
  const rps = /Requests\/sec:\s+([\d.]+)/.exec(out);
  const pct = (p) => {
    const m = new RegExp(`^\\s+${p}%\\s+([\\d.]+)(us|ms|s)`, 'm').exec(out);
    return m ? Number(m[1]) * units[m[2]] : NaN;
  };
  const errors = /Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)/.exec(out);
  const non2xx = /Non-2xx or 3xx responses: (\d+)/.exec(out);
  const bad = (errors ? errors.slice(1).reduce((a, b) => a + Number(b), 0) : 0) + (non2xx ? Number(non2xx[1]) : 0);
  if (!rps) throw new Error(`wrk gave no result for ${url}:\n${out}${r.stderr}`);
  return { rps: Number(rps[1]), p50: pct(50), p99: pct(99), bad };
}

const launcher = await startLauncher();
const nginxOff = await startNginx('off');
const nginxOn = await startNginx('on');
const bare = { page: await startBare(assets.page), png: await startBare(assets.png) };
const servers = ['launcher', 'nginx-off', 'nginx-on', 'bare'];
const ports = { launcher: () => launcher.port, 'nginx-off': () => nginxOff.port, 'nginx-on': () => nginxOn.port,
  bare: (asset) => bare[asset].port };
const portOf = (server, asset) => ports[server](asset);

// results[asset][conns][server] = list of runs
const results = {};
for (let round = 0; round < rounds; round++) {
  for (const [name, asset] of Object.entries(assets)) {
    for (const load of loads) {
      // Each round starts with a different server, so none always runs first.
      const order = servers.map((_, i) => servers[(i + round) % servers.length]);
      for (const server of order) {
        const run = wrk(portOf(server, name), asset, load);
        ((results[name] ??= {})[load.conns] ??= {})[server] ??= [];
        results[name][load.conns][server].push(run);
      }
    }
  }
  process.stderr.write(`round ${round + 1} of ${rounds} done\n`);
}
const peakKb = Number(/VmHWM:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${launcher.child.pid}/status`, 'utf8'))[1]);

const fb = spawnSync(firstByteExe, [launcherExe, String(starts)], { encoding: 'utf8' });
if (fb.status !== 0) throw new Error(`first byte timing failed: ${fb.stderr}`);
const firstByteUs = median(fb.stdout.trim().split('\n').map(Number));

const fmtUs = (us) => (us >= 1000 ? `${(us / 1000).toFixed(2)} ms` : `${Math.round(us)} µs`);
const ratio = (a, b) => (a / b).toFixed(2);
const lines = [];
lines.push(`${rounds} rounds of ${seconds} s per server and load, medians; a new connection per request.`);
lines.push('');
lines.push('req/s; nginx-off and nginx-on are nginx with sendfile off and on; p50 and p99 in the order launcher / nginx-off / nginx-on / bare.');
lines.push('');
lines.push('| asset | conns | launcher | nginx-off | nginx-on | bare | ÷ nginx-off | ÷ nginx-on | ÷ bare | p50 | p99 | errors |');
lines.push('|---|---|---|---|---|---|---|---|---|---|---|---|');
for (const name of Object.keys(assets)) {
  for (const { conns } of loads) {
    const m = {};
    for (const server of servers) {
      const runs = results[name][conns][server];
      m[server] = {
        rps: median(runs.map((r) => r.rps)), p50: median(runs.map((r) => r.p50)),
        p99: median(runs.map((r) => r.p99)), bad: runs.reduce((a, r) => a + r.bad, 0),
      };
    }
    lines.push(`| ${name} | ${conns} | ${servers.map((s) => Math.round(m[s].rps)).join(' | ')} ` +
      `| ${['nginx-off', 'nginx-on', 'bare'].map((s) => ratio(m.launcher.rps, m[s].rps)).join(' | ')} ` +
      `| ${servers.map((s) => fmtUs(m[s].p50)).join(' / ')} | ${servers.map((s) => fmtUs(m[s].p99)).join(' / ')} ` +
      `| ${servers.map((s) => m[s].bad).join(' / ')} |`);
  }
}
lines.push('');
const skinFolder = path.join(root, 'assets/skins');
const skinFiles = fs.readdirSync(skinFolder).map((name) => path.join(skinFolder, name));
const skinBytes = skinFiles.reduce((sum, file) => sum + fs.statSync(file).size, 0);
const assetBytes = fs.statSync(assets.page.file).size + fs.statSync(assets.png.file).size + skinBytes;
lines.push(`| measure | value |`);
lines.push('|---|---|');
lines.push(`| start to first byte (median of ${starts}) | ${fmtUs(firstByteUs)} |`);
lines.push(`| launcher peak RSS during the load (VmHWM) | ${(peakKb / 1024).toFixed(2)} MB |`);
lines.push(`| assets (page + PNG + ${skinFiles.length} skin pictures of ${skinBytes} bytes) | ${assetBytes} bytes |`);
// The Windows build embeds its icon besides the assets.
const iconBytes = fs.statSync(path.join(root, 'packaging/windows/orbalix-sports.ico')).size;
lines.push(`| Windows icon | ${iconBytes} bytes |`);
for (const [exe, embedded, what] of [['build/native/orbalix-sports', assetBytes, 'the assets'],
  ['build/windows/orbalix-sports.exe', assetBytes + iconBytes, 'the assets and icon']]) {
  const file = path.join(root, exe);
  if (!fs.existsSync(file)) continue;
  const { size, mtimeMs } = fs.statSync(file);
  const stale = [assets.page.file, assets.png.file, ...skinFiles].some((a) => fs.statSync(a).mtimeMs > mtimeMs);
  lines.push(`| ${exe} | ${size} bytes, ${ratio(size, embedded)} × ${what}${stale ? ' (built before the assets changed)' : ''} |`);
}
lines.push('');
lines.push(`machine: ${os.cpus().length} CPUs, ${os.cpus()[0].model}, Linux ${os.release()}`);
console.log(lines.join('\n'));
process.exit(0);
