// The page as the launcher serves it: a clean load, its outline and texts,
// the layout of its regions, and the stored form of the document.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { pageFile } from '../lib/launcher.mjs';
import { DEMO_CLIP } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import { videoReady } from '../lib/gestures.mjs';

const suite = playerSuite();

test('the launch URL loads the page with no error, no unhandled rejection and no stray request', async (t) => {
  const { page, problems, seen } = await suite.open(t);
  await videoReady(page);
  await page.waitForFunction(() => document.querySelector('#playclock').textContent !== '00:00 / 00:00 · PLAYING');
  assert.deepEqual(problems, []);
  assert.deepEqual(seen.unexpected, []);
  assert.ok(seen.media.every((address) => address === DEMO_CLIP), seen.media.join(' '));
  assert.equal(await page.title(), 'Sports Replay — ORBALIX 19/20');
});

test('header, stage, panel and bar carry their texts in order', async (t) => {
  const { page } = await suite.open(t);
  const texts = await page.evaluate(() => {
    const text = (selector) => document.querySelector(selector).textContent;
    const bar = [...document.querySelector('.bar').querySelectorAll('button, input, select')];
    return {
      heading: text('header h1'),
      header: [...document.querySelector('header').children].map((child) => child.tagName.toLowerCase()),
      badge: text('header .badge'),
      subtitle: text('header span:not(.badge)'),
      themeLabel: document.querySelector('#theme').parentElement.firstChild.textContent,
      // Layers out of the page flow (docked, fixed) and the analysis strip at
      // the page's foot, after them all, are no regions.
      regions: [...document.body.children].filter((e) => e.tagName !== 'SCRIPT' && e.id !== 'drawer' && getComputedStyle(e).position !== 'fixed').map((e) => e.tagName.toLowerCase()
        + (e.id ? `#${e.id}` : '') + (e.className ? `.${e.className}` : '')),
      stage: [...document.querySelector('#stage').children].map((child) => child.tagName.toLowerCase()),
      playing: text('#stage .playing'),
      bar: bar.map((e) => [e.id, e.tagName === 'BUTTON' ? e.textContent : e.type]),
      labels: ['vol', 'speed'].map((id) => document.querySelector(`#${id}`).parentElement.firstChild.textContent),
      url: [document.querySelector('#url').placeholder, document.querySelector('#url').size],
      file: document.querySelector('#file').accept,
      video: ['controls', 'muted', 'loop', 'playsinline'].filter((a) => document.querySelector('#v').hasAttribute(a)),
    };
  });
  assert.deepEqual(texts, {
    heading: '▶ ORBALIX Sports Replay',
    header: ['h1', 'span', 'span', 'label'],
    badge: 'PLAYER 19 / 20',
    subtitle: 'slow-mo replay, telestrator drawing overlay',
    themeLabel: 'Theme ',
    regions: ['header', 'main', 'div.bar', 'section#equnique', 'section#skinpicker'],
    stage: ['video', 'div', 'canvas'],
    playing: '▶ PLAYING demo video',
    bar: [['play', '▶ Play/Pause'], ['back', '-10s'], ['fwd', '+10s'], ['vol', 'range'], ['speed', 'select-one'],
      ['url', 'text'], ['load', 'Load'], ['file', 'file'], ['fs', 'Fullscreen']],
    labels: ['Volume ', 'Speed '],
    url: ['MP4/WebM or YouTube URL', 34],
    file: 'video/*',
    video: ['controls', 'muted', 'loop', 'playsinline'],
  });
});

for (const width of [1024, 1280, 1600]) {
  test(`at ${width} px the panel keeps 320 px and the drawing covers the whole stage`, async (t) => {
    const { page } = await suite.open(t, null, { viewport: { width, height: 900 } });
    const box = async (selector) => page.locator(selector).first().boundingBox();
    const [stage, panel, canvas] = [await box('#stage'), await box('#panel'), await box('#stage canvas')];
    assert.equal(panel.width, 320);
    assert.equal(stage.width, width - 16 * 3 - 320);
    assert.ok(stage.height >= 480);
    assert.deepEqual(canvas, stage);
    // A pixel of the surface for each of the screen's.
    const surface = await page.$eval('#stage canvas', (c) => [c.width, c.height]);
    assert.deepEqual(surface, [Math.round(stage.width), Math.round(stage.height)]);
  });
}

test('the stored page is UTF-8 text in LF lines, from the doctype to the last closing tag', () => {
  const bytes = readFileSync(pageFile);
  const text = bytes.toString('utf8');
  assert.ok(Buffer.from(text, 'utf8').equals(bytes), 'valid UTF-8');
  assert.ok(text.startsWith('<!doctype html>'));
  assert.ok(text.endsWith('</body></html>'));
  assert.doesNotMatch(text, /[\r\t\uFEFF]/);
  const markers = ['<!--EQUNIQUE-->', '<!--/EQUNIQUE-->', '<!--SKIN-->', '<!--/SKIN-->'].map((m) => text.indexOf(m));
  assert.ok(markers.every((at, i) => at > 0 && (i === 0 || at > markers[i - 1])), `markers at ${markers}`);
});
