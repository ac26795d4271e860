// Theme colours as the user sees them: computed styles of the page's regions.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt } from './suite.mjs';
import { run } from '../lib/launcher.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { workReady } from '../lib/work-store.mjs';
import { contrast } from '../../assets/page/analysis/colours.js';

const suite = playerSuite();


const COLOURS = {
  'github-dark': ['#0d1117', '#161b22', '#e6edf3', '#58a6ff'],
  'github-light': ['#f6f8fa', '#ffffff', '#1f2328', '#0969da'],
  nord: ['#2e3440', '#3b4252', '#eceff4', '#88c0d0'],
  'vintage-radio': ['#2e1d12', '#4a2f1b', '#f7e8c9', '#e8a33d'],
};

function rgb(hex) {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return `rgb(${r}, ${g}, ${b})`;
}

// What each of the four theme colours paints, read back from the page.
function paintedColours(page) {
  return page.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {
      page: style('body').backgroundColor,
      header: style('header').backgroundColor,
      panel: style('#panel').backgroundColor,
      bar: style('.bar').backgroundColor,
      text: style('body').color,
      itemText: style('.item').color,
      badge: style('.badge').backgroundColor,
      barButton: style('.bar button').backgroundColor,
      badgeText: style('.badge').color,
      barButtonText: style('.bar button').color,
      stage: style('#stage').backgroundColor,
    };
  });
}

function expectedColours(name) {
  const [bg, panel, txt, acc] = COLOURS[name].map(rgb);
  return {
    page: bg, header: panel, panel, bar: panel, text: txt, itemText: txt, badge: acc, barButton: acc,
    badgeText: 'rgb(255, 255, 255)', barButtonText: 'rgb(255, 255, 255)', stage: 'rgb(0, 0, 0)',
  };
}

function themeChoice(page) {
  return page.$eval('#theme', (select) => ({ value: select.value, index: select.selectedIndex }));
}

const QUERIES = [
  { query: '', colours: 'github-dark', shown: 'github-dark' },
  { query: '?theme=', colours: 'github-dark', shown: 'github-dark' },
  { query: '?theme=github-light', colours: 'github-light', shown: 'github-light' },
  { query: '?theme=vintage-radio', colours: 'vintage-radio', shown: 'vintage-radio' },
  { query: '?theme=nord&fullscreen', colours: 'nord', shown: 'nord' },
  { query: '?theme=nord&theme=github-light', colours: 'nord', shown: 'nord' },
  { query: '?theme=%6Eord', colours: 'nord', shown: 'nord' },
  { query: '?theme=no-such-theme', colours: 'github-dark', shown: '' },
  { query: '?theme=Nord', colours: 'github-dark', shown: '' },
  { query: '?theme=constructor', colours: 'github-dark', shown: '' },
];

for (const { query, colours, shown } of QUERIES) {
  test(`address "/${query}" gives the ${colours} colours, drop-down showing "${shown}"`, async (t) => {
    const { page } = await suite.open(t, query);
    assert.deepEqual(await paintedColours(page), expectedColours(colours));
    const choice = await themeChoice(page);
    assert.equal(choice.value, shown);
    if (shown === '') assert.equal(choice.index, -1);
  });
}

test('the drop-down lists the launcher\'s 20 themes in order, each name its own value', async (t) => {
  const listing = (await run(['--theme'])).stdout.trim().split(' ');
  assert.equal(listing.length, 20);
  const { page } = await suite.open(t, '');
  const options = await page.$$eval('#theme option', (all) => all.map((o) => [o.textContent, o.value]));
  assert.deepEqual(options, listing.map((name) => [name, name]));
});

test('picking a theme restyles the page at once, without reload or a new address', async (t) => {
  const { page } = await suite.open(t, '?theme=nord');
  const address = page.url();
  await page.evaluate(() => { window.sameDocument = true; });
  for (const name of ['github-light', 'github-dark']) {
    await page.selectOption('#theme', name);
    assert.deepEqual(await paintedColours(page), expectedColours(name));
  }
  assert.equal(page.url(), address);
  assert.equal(await page.evaluate(() => window.sameDocument), true);
  await page.reload();
  assert.deepEqual(await paintedColours(page), expectedColours('nord'));
});

// The track a mark of the slim strip lies on, as painted: its translucent
// grey over the drawer; and the ring about the mark, read off its canvas.
function stripMarkColours(page) {
  return page.evaluate(() => {
    const channels = (text) => text.match(/[\d.]+/g).map(Number);
    const [r, g, b, a = 1] = channels(getComputedStyle(document.querySelector('#timeline')).backgroundColor);
    const under = channels(getComputedStyle(document.querySelector('#drawer')).backgroundColor);
    const track = [r, g, b].map((c, i) => Math.round(c * a + under[i] * (1 - a)));
    const canvas = document.querySelector('#timeline-marks');
    const y = Math.floor(canvas.height / 2);
    const row = canvas.getContext('2d').getImageData(0, y, canvas.width, 1).data;
    let first = 0;
    while (first < canvas.width && row[first * 4 + 3] === 0) first += 1;
    const at = (x) => [...row.slice(x * 4, x * 4 + 3)];
    return { track, ring: at(first), fill: at(first + 3) };
  });
}

const hex = (channels) => `#${channels.map((c) => c.toString(16).padStart(2, '0')).join('')}`;

for (const theme of ['github-light', 'nord', 'catppuccin-latte']) {
  test(`in ${theme} a mark on the slim strip is ringed at 3 : 1 or more against its track, whatever its own colour`, async (t) => {
    const { page } = await suite.open(t, `?theme=${theme}`);
    await videoReady(page);
    await workReady(page);
    await pauseAt(page, 10);
    // Save, the yellow code, stands least against light tracks.
    await pressKey(page, '3');
    const { track, ring, fill } = await stripMarkColours(page);
    assert.equal(hex(fill), '#ffff33');
    assert.ok(contrast(hex(ring), hex(track)) >= 3, JSON.stringify({ track, ring }));
  });
}
