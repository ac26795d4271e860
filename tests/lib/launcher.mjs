// Runs the real launcher as a user would: as a process, optionally under a
// wrapper (wine for the Windows build), reading the port from its banner.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const exe = path.resolve(process.env.ORBALIX_EXE ?? path.join(root, 'build/native/orbalix-sports'));
// "wine" when the executable is the Windows build.
export const wrapper = process.env.ORBALIX_WRAPPER || '';
// The version the build gives the program, from the project's one definition.
export const projectVersion = process.env.ORBALIX_VERSION;
// The served page as the build inlined it from its sources.
export const pageFile = path.resolve(process.env.ORBALIX_PAGE ?? path.join(root, 'build/native/index.html'));

// Another build (an unpacked release, say) can be named with options.exe, and
// options.wrapper may be a command with its arguments (prlimit, say).
function command(args, { exe: file = exe, wrapper: runner = wrapper } = {}) {
  const prefix = [runner].flat().filter(Boolean);
  return prefix.length > 0 ? [prefix[0], [...prefix.slice(1), file, ...args]] : [file, args];
}

// Windows ends console lines with CR LF; tests compare lines.
export function lines(text) {
  return text.replace(/\r\n/g, '\n');
}

// Starts the launcher; `ended` gives its exit code and output once it ends.
// The output goes through files, not pipes: under Wine a wineserver started
// by the program inherits its pipes and holds them long after it has ended.
export function start(args, { env = {}, cwd, timeout = 20000, ...build } = {}) {
  const [file, argv] = command(args, build);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-run-'));
  const out = path.join(dir, 'stdout');
  const err = path.join(dir, 'stderr');
  const stdio = ['ignore', fs.openSync(out, 'w'), fs.openSync(err, 'w')];
  const child = spawn(file, argv, { env: { ...process.env, ...env }, cwd, stdio });
  fs.closeSync(stdio[1]);
  fs.closeSync(stdio[2]);
  const ended = new Promise((resolve, reject) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), timeout);
    child.on('error', reject);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      const result = { code, signal, stdout: lines(fs.readFileSync(out, 'latin1')), stderr: lines(fs.readFileSync(err, 'latin1')) };
      fs.rmSync(dir, { recursive: true, force: true });
      resolve(result);
    });
  });
  return { child, ended };
}

// Runs the launcher to its end and gives its exit code, signal and output.
export const run = (args, options) => start(args, options).ended;

// How a launcher ends on Ctrl-C: natively by the signal itself; under Wine
// the console's Ctrl-C ends the process as ExitProcess does.
export const endedByCtrlC = (end) => (wrapper ? end.signal === null : end.code === null && end.signal === 'SIGINT');

// How long a launcher may take to end after Ctrl-C before it is killed.
const stopBoundMs = 5000;

// Starts a serving launcher with `--no-open --port 0` (open: true leaves out
// --no-open) and then args, and waits for its banner; the port is the one the
// banner names. extraFds are descriptors it inherits beyond the standard
// three. stop() presses Ctrl-C (SIGINT; Wine makes it the console's Ctrl-C)
// and kills a launcher that has not ended within the bound.
export function startServer(args = [], { open = false, env = {}, timeout = 20000, extraFds = [], ...build } = {}) {
  const [file, argv] = command([...(open ? [] : ['--no-open']), '--port', '0', ...args], build);
  const child = spawn(file, argv, { env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'pipe', ...extraFds] });
  let stdout = '';
  let stderr = '';
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGINT');
    const killer = setTimeout(() => child.kill('SIGKILL'), stopBoundMs);
    const end = await exited;
    clearTimeout(killer);
    return end;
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
        const banner = lines(stdout.slice(0, m.index + m[0].length));
        resolve({ url: m[1], port: Number(m[2]), banner, child, exited, stop,
          stdout: () => lines(stdout), stderr: () => lines(stderr) });
      }
    });
    exited.then(({ code }) => {
      clearTimeout(timer);
      reject(new Error(`launcher exited with ${code} before its banner; stderr: ${stderr}`));
    });
  });
}

