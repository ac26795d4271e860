// The executable as a user runs it: exit codes, standard output and error.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { run, start, root, exe, wrapper, projectVersion } from '../lib/launcher.mjs';
import { until } from '../lib/wait.mjs';

// The texts are the program's own: its theme listing and --help, and the
// version the build gave it.
const themes = (await run(['--theme'])).stdout.trim();
const usage = (await run(['--help'])).stdout;
const version = `sports ${projectVersion} (ORBALIX player-019, 19/20)\n`;
const invalidTheme = (name) => `invalid theme ${name}\nThemes (20): ${themes}\n`;

const cases = [
  [['--help'], 0, usage, ''],
  [['--version'], 0, version, ''],
  [['--theme'], 0, `${themes}\n`, ''],
  [['--theme', '--quiet'], 0, `${themes}\n`, ''],
  [['--theme='], 2, '', invalidTheme('')],
  [['--theme', 'dark'], 2, '', invalidTheme('dark')],
  [['--theme=Nord'], 2, '', invalidTheme('Nord')],
  [['--bogus', '--help'], 2, '', 'unknown option --bogus\n'],
  [['--help', '--bogus'], 0, usage, ''],
  [['--geometry'], 2, '', '--geometry needs WxH\n'],
  [['--port'], 2, '', '--port needs N\n'],
  [['--port', '--quiet'], 2, '', 'invalid port --quiet\n'],
  [['--port=70000'], 2, '', 'invalid port 70000\n'],
  [['--port=8x'], 2, '', 'invalid port 8x\n'],
  [['--screenshot'], 2, '', '--screenshot needs FILE.png\n'],
  [['--quiet', '--version'], 0, version, ''],
  [['--quiet', '--theme', 'nope'], 2, '', invalidTheme('nope')],
  [['--theme', 'nope', '--screenshot', 'never.png'], 2, '', invalidTheme('nope')],
];

test('--help names the program, its options and the 20 themes', () => {
  assert.equal(themes.split(' ').length, 20);
  assert.ok(usage.startsWith('Usage: orbalix-sports [--theme NAME] [--geometry WxH] [--fullscreen]\n'), usage);
  assert.ok(usage.includes(`\nThemes (20): ${themes}\nList themes: orbalix-sports --theme\n`), usage);
});

for (const [args, code, stdout, stderr] of cases) {
  test(`${args.join(' ') || '(none)'} exits ${code}`, async () => {
    const result = await run(args);
    assert.deepEqual([result.code, result.stdout, result.stderr], [code, stdout, stderr]);
  });
}

const capture = fs.readFileSync(path.join(root, 'assets/screenshot.png'));
const scratch = () => fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-'));

test('--screenshot writes the capture and reads no later option', async () => {
  const dir = scratch();
  const result = await run(['--screenshot', 'out.png', '--theme', 'nord', '--bogus'], { cwd: dir });
  assert.equal(result.code, 0);
  assert.equal(result.stdout, 'screenshot: out.png (embedded demo-playing capture, theme=github-dark)\n');
  assert.ok(fs.readFileSync(path.join(dir, 'out.png')).equals(capture));
  assert.deepEqual(fs.readdirSync(dir), ['out.png'], 'nothing else is left beside it');
});

test('--screenshot= names the theme set before it, replaces an old file, and --quiet keeps the confirmation', async () => {
  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'old.png'), Buffer.alloc(capture.length * 2, 7));
  const result = await run(['--quiet', '--theme=nord', '--screenshot=old.png'], { cwd: dir });
  assert.equal(result.stdout, 'screenshot: old.png (embedded demo-playing capture, theme=nord)\n');
  assert.ok(fs.readFileSync(path.join(dir, 'old.png')).equals(capture));
});

test('a file that cannot be opened fails with the system text and exit 1', async () => {
  const dir = scratch();
  for (const target of ['', dir, path.join(dir, 'missing', 'out.png')]) {
    const result = await run([`--screenshot=${target}`]);
    assert.equal(result.code, 1, target);
    assert.equal(result.stdout, '');
    assert.match(result.stderr, /^screenshot: \S.*\n$/);
  }
});

test('a failing write is reported, not confirmed', { skip: !fs.existsSync('/dev/full') || process.env.ORBALIX_WRAPPER ? 'needs /dev/full, natively' : false }, async () => {
  const result = await run(['--screenshot', '/dev/full']);
  assert.equal(result.code, 1);
  assert.equal(result.stdout, '');
  assert.equal(result.stderr, 'screenshot: No space left on device\n');
});

// A file system with room for less than the capture: 100 KB of tmpfs.
function smallDisk(t) {
  const dir = scratch();
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=100k', 'tmpfs', dir], { stdio: 'ignore' });
  } catch {
    t.skip('mounting a small tmpfs is not permitted here');
    return null;
  }
  t.after(() => execFileSync('umount', [dir]));
  return dir;
}

test('a full disk leaves no file behind and an existing target as it was', async (t) => {
  const dir = smallDisk(t);
  if (!dir) return;
  const old = Buffer.from('the picture that was there before');
  for (const before of [null, old]) {
    const target = path.join(dir, 'out.png');
    if (before) fs.writeFileSync(target, before);
    const result = await run(['--screenshot', target]);
    assert.deepEqual([result.code, result.stdout, result.stderr], [1, '', 'screenshot: No space left on device\n']);
    assert.deepEqual(fs.readdirSync(dir), before ? ['out.png'] : []);
    if (before) assert.ok(fs.readFileSync(target).equals(before), 'the old file is unchanged');
  }
});

test('a read-only target is refused, as Windows refuses it, and left as it was', async () => {
  const dir = scratch();
  const target = path.join(dir, 'out.png');
  fs.writeFileSync(target, 'the picture that was there before');
  fs.chmodSync(target, 0o444);
  const result = await run(['--screenshot', 'out.png'], { cwd: dir });
  assert.deepEqual([result.code, result.stdout, result.stderr], [1, '', 'screenshot: Permission denied\n']);
  assert.equal(fs.readFileSync(target, 'utf8'), 'the picture that was there before');
  assert.deepEqual(fs.readdirSync(dir), ['out.png']);
});

const confirmation = (target) => `screenshot: ${target} (embedded demo-playing capture, theme=github-dark)\n`;

test('a name Windows keeps for a device is written into, with or without an extension or a folder',
  { skip: wrapper ? false : 'the names are devices on Windows only' }, async () => {
    for (const target of ['NUL', 'nul.png', '.\\Nul', 'C:\\NUL.tar.gz']) {
      const dir = scratch();
      const result = await run(['--screenshot', target], { cwd: dir });
      assert.deepEqual([result.code, result.stdout, result.stderr], [0, confirmation(target), ''], target);
      assert.deepEqual(fs.readdirSync(dir), [], `${target}: no file is made`);
    }
  });

// Standard output as a pipe, and as a file named through the process's own
// descriptors: either way the capture is written into it, never replaced.
const outputs = [
  ['/dev/stdout', 'a pipe'],
  ['/proc/self/fd/1', 'a file'],
];

for (const [target, kind] of outputs) {
  test(`--screenshot ${target} with standard output ${kind} gets the capture alone, the confirmation on standard error`,
    { skip: wrapper ? 'needs the native build' : false }, () => {
      const file = kind === 'a file' ? path.join(scratch(), 'out.png') : null;
      const output = file ? fs.openSync(file, 'w') : 'pipe';
      const result = spawnSync(exe, ['--screenshot', target], { stdio: ['ignore', output, 'pipe'], maxBuffer: 2 * capture.length });
      if (file) fs.closeSync(output);
      assert.equal(result.status, 0);
      assert.ok((file ? fs.readFileSync(file) : result.stdout).equals(capture), 'standard output holds the capture alone');
      assert.equal(String(result.stderr), confirmation(target));
    });
}

// A link is followed: the file it points to gets the capture, and the link
// stays. Through /dev/stderr, the file standard error goes to gets it.
test('a target that is a link leaves the link and puts the capture where it points',
  { skip: wrapper ? 'needs the native build' : false }, () => {
    const dir = scratch();
    fs.mkdirSync(path.join(dir, 'pictures'));
    fs.writeFileSync(path.join(dir, 'pictures', 'kept.png'), 'the picture that was there before');
    fs.symlinkSync(path.join('pictures', 'kept.png'), path.join(dir, 'out.png'));
    fs.symlinkSync('/proc/self/fd/2', path.join(dir, 'errors'));
    const errors = fs.openSync(path.join(dir, 'errors.txt'), 'w');
    for (const [target, file, stderr] of [['out.png', 'pictures/kept.png', 'pipe'], ['errors', 'errors.txt', errors]]) {
      const result = spawnSync(exe, ['--screenshot', target], { cwd: dir, stdio: ['ignore', 'pipe', stderr] });
      assert.deepEqual([result.status, String(result.stdout)], [0, confirmation(target)], target);
      assert.ok(fs.readFileSync(path.join(dir, file)).equals(capture), `${target}: ${file} holds the capture`);
      assert.ok(fs.lstatSync(path.join(dir, target)).isSymbolicLink(), `${target} is still a link`);
    }
    fs.closeSync(errors);
    assert.deepEqual(fs.readdirSync(dir).sort(), ['errors', 'errors.txt', 'out.png', 'pictures']);
    assert.deepEqual(fs.readdirSync(path.join(dir, 'pictures')), ['kept.png']);
  });

// An export whose writes into its first temporary strace slows by 2.5 s each,
// time enough to act while it is under way, even on a machine under load. Resolves once the first write is
// in the temporary, with the pid of the launcher itself (strace's child).
const straceMissing = spawnSync('strace', ['-V']).error ? 'needs strace' : false;

async function slowedExport(dir) {
  const temporary = path.join(dir, 'out.png.0.part');
  const tracer = ['strace', '-f', '-qq', '-o', '/dev/null', '--seccomp-bpf', '-P', temporary,
    '-e', 'trace=write,pwrite64', '-e', 'inject=write,pwrite64:delay_exit=2500000', '--', ...[wrapper].filter(Boolean)];
  // The sanitizer build's leak check at exit cannot work under a tracer.
  const env = { ASAN_OPTIONS: [process.env.ASAN_OPTIONS, 'detect_leaks=0'].filter(Boolean).join(':') };
  const exported = start(['--screenshot', 'out.png'], { cwd: dir, env, wrapper: tracer });
  await until(() => fs.existsSync(temporary) && fs.statSync(temporary).size > 0, 'a write into the temporary');
  const children = fs.readFileSync(`/proc/${exported.child.pid}/task/${exported.child.pid}/children`, 'utf8');
  return { ended: exported.ended, pid: Number(children.trim().split(' ')[0]) };
}

// Under Wine, SIGINT is the console's Ctrl-C.
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  test(`an export interrupted by ${signal} leaves the folder as it was`, { skip: straceMissing }, async () => {
    for (const before of [null, Buffer.from('the picture that was there before')]) {
      const dir = scratch();
      if (before) fs.writeFileSync(path.join(dir, 'out.png'), before);
      const exported = await slowedExport(dir);
      process.kill(exported.pid, signal);
      const end = await exported.ended;
      assert.equal(end.stdout, '', 'nothing is confirmed');
      if (!wrapper) assert.equal(end.signal, signal, 'the signal still ends it');
      // Under Wine the system removes it once it has seen the process end.
      await until(() => !fs.existsSync(path.join(dir, 'out.png.0.part')), 'removal of the temporary');
      assert.deepEqual(fs.readdirSync(dir), before ? ['out.png'] : []);
      if (before) assert.ok(fs.readFileSync(path.join(dir, 'out.png')).equals(before), 'the old file is unchanged');
    }
  });
}

test('an export does not take the temporary of one still under way', { skip: straceMissing }, async () => {
  const dir = scratch();
  const slow = await slowedExport(dir);
  const quick = await run(['--screenshot', 'out.png'], { cwd: dir });
  assert.deepEqual([quick.code, quick.stderr], [0, '']);
  const end = await slow.ended;
  assert.deepEqual([end.code, end.stderr], [0, '']);
  assert.ok(fs.readFileSync(path.join(dir, 'out.png')).equals(capture));
  assert.deepEqual(fs.readdirSync(dir), ['out.png']);
});

// The temporaries that 100 killed exports left once made every later export
// to that name fail with "File exists".
test('what killed exports left behind does not stop the next, and a file that is not theirs is kept', async () => {
  const dir = scratch();
  const names = Array.from({ length: 100 }, (_, i) => `out.png.${i}.part`);
  fs.writeFileSync(path.join(dir, names[0]), 'not a capture');
  for (const [i, name] of names.entries()) if (i > 0) fs.writeFileSync(path.join(dir, name), capture.subarray(0, i * 3000));
  const result = await run(['--screenshot', 'out.png'], { cwd: dir });
  assert.deepEqual([result.code, result.stderr], [0, '']);
  assert.ok(fs.readFileSync(path.join(dir, 'out.png')).equals(capture));
  assert.deepEqual(fs.readdirSync(dir).sort(), ['out.png', ...names.filter((_, i) => i !== 1)].sort(),
    'the first of them that was a capture cut short made room');
});
