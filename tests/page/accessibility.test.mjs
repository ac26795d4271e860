// What assistive technology meets: axe-core's checks of the page as loaded,
// after an embed, with the shortcut list open and with the tool strip shown,
// and the list's focus.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import AxeBuilder from '@axe-core/playwright';
import { playerSuite } from './suite.mjs';
import { videoReady, pressKey } from '../lib/gestures.mjs';

const suite = playerSuite();

// The badge and the bar's buttons have white text on the theme's accent
// (#58a6ff in github-dark, 2.4:1), colours the page's design fixes.
const KNOWN = { 'color-contrast': ['.badge', '#play', '#back', '#fwd', '#load', '#fs'] };

async function violations(page) {
  const { violations: found } = await new AxeBuilder({ page }).analyze();
  return Object.fromEntries(found.map(({ id, nodes }) => [id, nodes.map((node) => node.target.join(' '))]));
}

const STATES = [
  { name: 'as loaded', reach: async () => {} },
  { name: 'with an embedded player', reach: async (page) => {
    await page.fill('#url', 'https://youtu.be/dQw4w9WgXcQ');
    await page.click('#load');
    await page.waitForSelector('#stage iframe');
  } },
  { name: 'with the shortcut list open', reach: (page) => pressKey(page, '?') },
  { name: 'with the drawing tool strip shown', reach: async (page) => {
    await page.hover('#stage');
    await page.waitForFunction(() => getComputedStyle(document.querySelector('#drawtools')).opacity === '1');
  } },
  { name: 'with the analysis drawer open, an event listed and the codes being edited', reach: async (page) => {
    await page.click('#drawer-toggle');
    await pressKey(page, '1');
    await page.click('#tagbar .tag-edit');
  } },
];

for (const { name, reach } of STATES) {
  test(`axe-core finds nothing but the fixed colours ${name}`, async (t) => {
    const { page } = await suite.open(t);
    await videoReady(page);
    await reach(page);
    assert.deepEqual(await violations(page), KNOWN);
  });
}

test('the file picker is named for what it opens', async (t) => {
  const { page } = await suite.open(t);
  assert.equal(await page.getByLabel('Local video file').getAttribute('id'), 'file');
});

const CLOSINGS = [
  { name: 'its Close button', close: (page) => page.click('#shortcuts button') },
  { name: 'Escape', close: (page) => pressKey(page, 'Escape') },
  { name: '?', close: (page) => pressKey(page, '?') },
];

for (const { name, close } of CLOSINGS) {
  test(`the shortcut list takes the focus on opening and gives it back on closing by ${name}`, async (t) => {
    const { page } = await suite.open(t);
    await page.focus('#fwd');
    await pressKey(page, '?');
    const focus = () => page.evaluate(() => ({
      inList: Boolean(document.activeElement.closest('#shortcuts')), id: document.activeElement.id,
    }));
    assert.equal((await focus()).inList, true);
    assert.equal(await page.locator('#shortcuts button').isVisible(), true);
    assert.equal(await page.locator('#shortcuts button').textContent(), 'Close');
    await close(page);
    assert.equal(await page.locator('#shortcuts').isVisible(), false);
    assert.deepEqual(await focus(), { inList: false, id: 'fwd' });
  });
}
