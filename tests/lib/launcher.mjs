// Runs the real launcher as a user would: as a process, optionally under a
// wrapper (wine for the Windows build), reading the port from its banner.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const exe = path.resolve(process.env.ORBALIX_EXE ?? path.join(root, 'build/native/orbalix-sports'));
// "wine" when the executable is the Windows build.
export const wrapper = process.env.ORBALIX_WRAPPER || '';
// The served page as the build inlined it from its sources.
export const pageFile = path.resolve(process.env.ORBALIX_PAGE ?? path.join(root, 'build/native/index.html'));

// Another build (an unpacked release, say) can be named with options.exe and options.wrapper.
function command(args, { exe: file = exe, wrapper: runner = wrapper } = {}) {
  return runner ? [runner, [file, ...args]] : [file, args];
}

// Windows ends console lines with CR LF; tests compare lines.
export function lines(text) {
  return text.replace(/\r\n/g, '\n');
}

// Runs the launcher to its end and gives its exit code and output. The
// output goes through files, not pipes: under Wine a wineserver started by
// the program inherits its pipes and holds them long after it has ended.
export function run(args, { env = {}, cwd, timeout = 20000, ...build } = {}) {
  const [file, argv] = command(args, build);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-run-'));
  const out = path.join(dir, 'stdout');
  const err = path.join(dir, 'stderr');
  const stdio = ['ignore', fs.openSync(out, 'w'), fs.openSync(err, 'w')];
  return new Promise((resolve, reject) => {
    const child = spawn(file, argv, { env: { ...process.env, ...env }, cwd, stdio });
    fs.closeSync(stdio[1]);
    fs.closeSync(stdio[2]);
    const timer = setTimeout(() => child.kill('SIGKILL'), timeout);
    child.on('error', reject);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      const result = { code, signal, stdout: lines(fs.readFileSync(out, 'latin1')), stderr: lines(fs.readFileSync(err, 'latin1')) };
      fs.rmSync(dir, { recursive: true, force: true });
      resolve(result);
    });
  });
}

// Starts a serving launcher and waits for its banner. The default asks the
// system for a free port and opens no browser.
export function startServer(args = ['--no-open', '--port', '0'], { env = {}, timeout = 20000, ...build } = {}) {
  const [file, argv] = command(args, build);
  const child = spawn(file, argv, { env: { ...process.env, ...env } });
  let stdout = '';
  let stderr = '';
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  // Ctrl-C is the way out; a process that ignores it is killed.
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    const killer = setTimeout(() => child.kill('SIGKILL'), 3000);
    await exited;
    clearTimeout(killer);
  };
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      stop();
      reject(new Error(`no banner within ${timeout} ms; stdout: ${stdout} stderr: ${stderr}`));
    }, timeout);
    child.stderr.on('data', (d) => { stderr += d; });
    child.stdout.on('data', (d) => {
      stdout += d;
      const m = /(http:\/\/127\.0\.0\.1:(\d+)\/\S*)\r?\n\(Ctrl-C to stop\)\r?\n/.exec(stdout);
      if (m) {
        clearTimeout(timer);
        resolve({ url: m[1], port: Number(m[2]), banner: lines(stdout), child, exited, stop,
          stderr: () => lines(stderr) });
      }
    });
    exited.then(({ code }) => {
      clearTimeout(timer);
      reject(new Error(`launcher exited with ${code} before its banner; stderr: ${stderr}`));
    });
  });
}

// A port the system just handed out and took back is free for a moment.
export async function freePort() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}
