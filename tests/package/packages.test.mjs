// The release packages as a user gets them: checksums, contents, and the
// unpacked program starting and serving.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { root, run, startServer, projectVersion as v } from '../lib/launcher.mjs';
import { assertServes } from '../lib/http.mjs';

const dist = process.env.ORBALIX_DIST ?? path.join(root, 'dist');
// The native build says its version (under no wrapper, whatever the
// environment names); the packages must hold that one.
const version = (await run(['--version'], { wrapper: '' })).stdout;
const wine = process.env.ORBALIX_WINE;
const unpacked = () => fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-package-'));

async function startsAndServes(build) {
  assert.equal((await run(['--version'], build)).stdout, version);
  const server = await startServer([], build);
  try {
    await assertServes(server.port);
  } finally {
    await server.stop();
  }
}

test('SHA256SUMS lists every package with its hash', () => {
  const sums = fs.readFileSync(path.join(dist, 'SHA256SUMS'), 'utf8').trim().split('\n');
  const listed = sums.map((line) => line.split(/\s+\*?/)[1]).sort();
  assert.deepEqual(listed, [`orbalix-sports-${v}-linux-x86_64.tar.gz`, `orbalix-sports-${v}-windows-x64.zip`,
    `orbalix-sports_${v}_amd64.deb`]);
  for (const line of sums) {
    const [hash, name] = line.split(/\s+\*?/);
    assert.equal(crypto.createHash('sha256').update(fs.readFileSync(path.join(dist, name))).digest('hex'), hash, name);
  }
});

test('the Windows ZIP holds the program, README and licence, and runs', { skip: !wine && 'needs Wine' }, async () => {
  const dir = unpacked();
  execFileSync('unzip', ['-q', path.join(dist, `orbalix-sports-${v}-windows-x64.zip`), '-d', dir]);
  const folder = path.join(dir, `orbalix-sports-${v}-windows-x64`);
  assert.deepEqual(fs.readdirSync(folder).sort(), ['LICENSE', 'README.md', 'orbalix-sports.exe']);
  await startsAndServes({ exe: path.join(folder, 'orbalix-sports.exe'), wrapper: wine });
});

// The options --help names, each once.
async function optionsInHelp() {
  return [...new Set((await run(['--help'])).stdout.match(/--[a-z][a-z-]*/g))];
}

// The manual page as man shows it, with man's and groff's complaints failing
// the test. Wide and unhyphenated, so that no option is broken over two lines.
function renderedManPage(file) {
  const result = spawnSync('man', ['--warnings', '--no-hyphenation', '-l', file], {
    encoding: 'utf8', env: { ...process.env, MANWIDTH: '200', MANPAGER: 'cat', LC_ALL: 'C.UTF-8' },
  });
  assert.equal(result.status, 0, result.stderr);
  assert.equal(result.stderr, '');
  return result.stdout;
}

test('the Linux tarball installs under bin, share/doc and share/man, and runs', async () => {
  const dir = unpacked();
  execFileSync('tar', ['-xzf', path.join(dist, `orbalix-sports-${v}-linux-x86_64.tar.gz`), '-C', dir]);
  const folder = path.join(dir, `orbalix-sports-${v}-linux-x86_64`);
  for (const file of ['share/doc/orbalix-sports/README.md', 'share/doc/orbalix-sports/LICENSE',
    'share/man/man1/orbalix-sports.1.gz'])
    assert.ok(fs.existsSync(path.join(folder, file)), file);
  await startsAndServes({ exe: path.join(folder, 'bin/orbalix-sports'), wrapper: '' });
});

test('the manual page renders, names every option --help names, and says how the program ends', async () => {
  const dir = unpacked();
  execFileSync('dpkg-deb', ['-x', path.join(dist, `orbalix-sports_${v}_amd64.deb`), dir]);
  const text = renderedManPage(path.join(dir, 'usr/share/man/man1/orbalix-sports.1.gz'));
  assert.match(text, /^NAME\n +orbalix-sports +- /m);
  for (const option of await optionsInHelp()) assert.ok(text.includes(option), option);
  for (const section of ['SYNOPSIS', 'KEYBOARD SHORTCUTS', 'FILES', 'EXIT STATUS'])
    assert.match(text, new RegExp(`^${section}$`, 'm'));
});

test('the Debian changelog names the package\'s own version first', () => {
  const deb = path.join(dist, `orbalix-sports_${v}_amd64.deb`);
  const dir = unpacked();
  execFileSync('dpkg-deb', ['-x', deb, dir]);
  const changelog = path.join(dir, 'changelog');
  fs.writeFileSync(changelog, zlib.gunzipSync(fs.readFileSync(path.join(dir, 'usr/share/doc/orbalix-sports/changelog.gz'))));
  assert.equal(execFileSync('dpkg-parsechangelog', ['-l', changelog, '-S', 'Version'], { encoding: 'utf8' }),
    execFileSync('dpkg-deb', ['--field', deb, 'Version'], { encoding: 'utf8' }));
});

test('the .deb puts the program in /usr/bin with its docs, and runs', async () => {
  const deb = path.join(dist, `orbalix-sports_${v}_amd64.deb`);
  const contents = execFileSync('dpkg-deb', ['--contents', deb], { encoding: 'utf8' });
  for (const file of ['./usr/bin/orbalix-sports', './usr/share/doc/orbalix-sports/README.md',
    './usr/share/doc/orbalix-sports/LICENSE', './usr/share/doc/orbalix-sports/copyright',
    './usr/share/doc/orbalix-sports/changelog.gz', './usr/share/man/man1/orbalix-sports.1.gz'])
    assert.match(contents, new RegExp(` ${file.replace(/\./g, '\\.')}$`, 'm'));
  assert.equal(execFileSync('dpkg-deb', ['--field', deb, 'Version'], { encoding: 'utf8' }).trim(), v);
  const dir = unpacked();
  execFileSync('dpkg-deb', ['-x', deb, dir]);
  await startsAndServes({ exe: path.join(dir, 'usr/bin/orbalix-sports'), wrapper: '' });
});
