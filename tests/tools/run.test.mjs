// tools/run as a new user runs it: in a fresh copy of the source with no
// build folder, it builds the launcher and starts it with the arguments given.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { root, run } from '../lib/launcher.mjs';

// The files git tracks, as they are in the working tree: what a clone of
// this work would hold.
function freshCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-clone-'));
  const files = execFileSync('git', ['ls-files', '-z'], { cwd: root, encoding: 'utf8' }).split('\0').filter(Boolean);
  for (const file of files) {
    const from = path.join(root, file);
    if (!fs.existsSync(from)) continue;
    fs.mkdirSync(path.dirname(path.join(dir, file)), { recursive: true });
    fs.copyFileSync(from, path.join(dir, file));
    fs.chmodSync(path.join(dir, file), fs.statSync(from).mode);
  }
  return dir;
}

test('tools/run builds the launcher in a fresh clone and passes its arguments on', async () => {
  const dir = freshCopy();
  try {
    const result = spawnSync('bash', [path.join(dir, 'tools/run'), '--version'], { encoding: 'utf8', timeout: 300000 });
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.stdout, (await run(['--version'])).stdout);
    assert.ok(fs.existsSync(path.join(dir, 'build/native/orbalix-sports')));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
