// The equalizer display, the now-playing line with its play clock, and the
// demo clip's own start.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DEMO_CLIP, SECOND_CLIP } from '../lib/browser.mjs';
import { playerSuite } from './suite.mjs';
import { videoReady, pauseAt, videoState } from '../lib/gestures.mjs';

const suite = playerSuite();

const BANDS = [
  ['31Hz', '0'], ['41Hz', '-6'], ['56Hz', '1'], ['76Hz', '-5'], ['103Hz', '2'], ['139Hz', '-4'],
  ['189Hz', '3'], ['255Hz', '-3'], ['345Hz', '4'], ['466Hz', '-2'], ['631Hz', '5'], ['853Hz', '-1'],
  ['1153Hz', '6'], ['1558Hz', '0'], ['2107Hz', '-6'], ['2848Hz', '1'], ['3850Hz', '-5'], ['5204Hz', '2'],
  ['7034Hz', '-4'], ['9508Hz', '3'], ['12853Hz', '-3'], ['17373Hz', '4'], ['23484Hz', '-2'], ['31744Hz', '5'],
];

function waitForClock(page, pattern) {
  return page.waitForFunction((source) => new RegExp(source).test(document.querySelector('#playclock').textContent),
    pattern.source);
}

test('the equalizer shows its heading and 24 vertical sliders with their bands and values', async (t) => {
  const { page } = await suite.open(t);
  const section = await page.$eval('#equnique', (s) => ({ ...s.dataset }));
  assert.deepEqual(section, { bands: '24', layout: 'wave bars', size: 'wide' });
  assert.equal(await page.textContent('#equnique h2'), '24-band equalizer · wave bars · wide');
  const sliders = await page.$$eval('#equnique label', (labels) => labels.map((label) => {
    const input = label.querySelector('input');
    const style = getComputedStyle(input);
    return {
      text: label.textContent, value: input.value, min: input.min, max: input.max, type: input.type,
      writingMode: style.writingMode, height: style.height,
    };
  }));
  assert.deepEqual(sliders, BANDS.map(([text, value]) => ({
    text, value, min: '-12', max: '12', type: 'range', writingMode: 'vertical-lr', height: '148px',
  })));
});

test('moving a band changes that slider alone, not the sound', async (t) => {
  const { page } = await suite.open(t);
  const before = await videoState(page);
  await page.locator('#equnique input').nth(4).fill('-9');
  const values = await page.$$eval('#equnique input', (all) => all.map((input) => input.value));
  assert.deepEqual(values, BANDS.map(([, value], i) => (i === 4 ? '-9' : value)));
  const after = await videoState(page);
  assert.deepEqual([after.volume, after.muted], [before.volume, before.muted]);
});

test('the now-playing line and the source list name the clips', async (t) => {
  const { page } = await suite.open(t);
  assert.equal(await page.textContent('#srcname'), 'MDN Flower CC0');
  assert.match(await page.textContent('#equnique p'), /^Now playing source: MDN Flower CC0 · \d\d:\d\d \/ /);
  assert.deepEqual(await page.$$eval('#equnique li', (all) => all.map((li) => li.textContent)), [
    `Source 1: MDN Flower CC0 — ${DEMO_CLIP}`,
    `Source 2: Jellyfish (test-videos.co.uk) — ${SECOND_CLIP}`,
    'YouTube URL embed + local file picker',
  ]);
  assert.equal(await page.$$eval('#equnique li a', (all) => all.length), 0);
});

for (const query of ['', '?demo', '?demo=1']) {
  test(`the demo clip starts by itself, muted, from 3 s, and the clock counts (address "/${query}")`, async (t) => {
    const { page, seen } = await suite.open(t, query, {
      beforeLoad: () => {
        window.loads = 0;
        document.addEventListener('loadstart', () => { window.loads += 1; }, true);
        document.addEventListener('playing', (event) => {
          const video = event.target;
          window.firstStart ??= { time: video.currentTime, muted: video.muted, src: video.src, loads: window.loads };
        }, true);
      },
    });
    await page.waitForFunction(() => window.firstStart);
    const start = await page.evaluate(() => window.firstStart);
    assert.ok(start.time >= 3, `first started at ${start.time}`);
    // The markup's own load of the clip, the only one.
    assert.deepEqual([start.muted, start.src, start.loads], [true, DEMO_CLIP, 1]);
    assert.ok(seen.media.every((address) => address === DEMO_CLIP), seen.media.join(' '));
    await waitForClock(page, /^00:0[3-9] \/ 00:40 · PLAYING$/);
  });
}

test('pausing shows PAUSED at the clock\'s very next tick', async (t) => {
  const { page } = await suite.open(t);
  await waitForClock(page, /· PLAYING$/);
  const nextTick = page.evaluate(() => new Promise((resolve) => {
    const clockText = document.querySelector('#playclock');
    new MutationObserver((_, observer) => {
      observer.disconnect();
      resolve(clockText.textContent);
    }).observe(clockText, { childList: true, characterData: true, subtree: true });
    document.querySelector('#play').click();
  }));
  assert.match(await nextTick, /^00:\d\d \/ 00:40 · PAUSED$/);
  await page.click('#play');
  await waitForClock(page, /· PLAYING$/);
});

test('the looping clip starts again from 00:00', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await pauseAt(page, 39.5);
  await page.click('#play');
  await waitForClock(page, /^00:0[01] \/ 00:40 · PLAYING$/);
});

const LENGTHS = [
  { name: 'a clip that fails to load', address: 'https://media.example/missing.webm', clock: /^00:00 \/ 00:00 · PAUSED$/ },
  { name: 'a live stream', address: 'https://media.example/live.webm', clock: /^00:0\d \/ LIVE · PLAYING$/ },
];

for (const { name, address, clock: shown } of LENGTHS) {
  test(`the clock for ${name} reads ${shown.source}`, async (t) => {
    const { page } = await suite.open(t);
    await page.fill('#url', address);
    await page.click('#load');
    await waitForClock(page, shown);
  });
}
