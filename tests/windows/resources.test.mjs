// What Windows shows of the executable: Explorer's details from its version
// information, its icon at every size a desktop asks for, and a manifest
// that asks for no administrator rights.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { exe, root, run } from '../lib/launcher.mjs';
import { RT_GROUP_ICON, RT_ICON, RT_MANIFEST, RT_VERSION, pngSize, readIconGroup, readResources,
  readVersionInfo } from '../lib/pe-resources.mjs';

const resources = readResources(exe);
const only = (type) => {
  const found = resources.filter((r) => r.type === type);
  assert.equal(found.length, 1, `resources of type ${type}`);
  return found[0].data;
};
const copyrightLine = fs.readFileSync(path.join(root, 'LICENSE'), 'utf8').match(/^Copyright .*$/m)[0];

test('the version information names the program, its authors and the version it prints', async () => {
  const printed = (await run(['--version'])).stdout.match(/^\S+ (\d+)\.(\d+)\.(\d+) /);
  assert.ok(printed, 'a version in the --version line');
  const version = printed.slice(1, 4).join('.');
  const numbers = [...printed.slice(1, 4).map(Number), 0];
  const info = readVersionInfo(only(RT_VERSION));
  assert.equal(info.key, 'VS_VERSION_INFO');
  assert.deepEqual(info.fixed, { fileVersion: numbers, productVersion: numbers });
  assert.deepEqual(info.strings, {
    CompanyName: 'the orbalix-sports authors',
    FileDescription: 'Sports Replay player launcher',
    FileVersion: version,
    InternalName: 'orbalix-sports',
    LegalCopyright: copyrightLine,
    OriginalFilename: 'orbalix-sports.exe',
    ProductName: 'Sports Replay',
    ProductVersion: version,
  });
});

test('the icon comes at 16, 32, 48 and 256 pixels, each image the size the group says', () => {
  const group = readIconGroup(only(RT_GROUP_ICON));
  assert.deepEqual(group.map((g) => g.width), [16, 32, 48, 256]);
  for (const { width, height, id } of group) {
    const image = resources.find((r) => r.type === RT_ICON && r.id === id);
    assert.ok(image, `icon image ${id}`);
    assert.deepEqual(pngSize(image.data), { width, height });
  }
});

test('the manifest runs the program as its user, aware of the display scale', () => {
  const manifest = only(RT_MANIFEST).toString('utf8');
  assert.match(manifest, /<requestedExecutionLevel level="asInvoker" uiAccess="false"\/>/);
  assert.match(manifest, /<dpiAware [^>]*>true\/pm<\/dpiAware>/);
  assert.match(manifest, /<dpiAwareness [^>]*>PerMonitorV2, PerMonitor<\/dpiAwareness>/);
});

test('the committed icon is what tools/make-icon.sh makes of the SVG', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-icon-'));
  try {
    execFileSync('bash', [path.join(root, 'tools/make-icon.sh'), path.join(dir, 'icon.ico')]);
    assert.ok(fs.readFileSync(path.join(dir, 'icon.ico')).equals(
      fs.readFileSync(path.join(root, 'packaging/windows/orbalix-sports.ico'))), 'run tools/make-icon.sh');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
