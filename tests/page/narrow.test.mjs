// Narrow windows and phones: the panel goes under the stage, the header
// wraps, nothing reaches out sideways and the video keeps the width.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { videoReady, pressKey } from '../lib/gestures.mjs';

const suite = playerSuite();

const NARROW = [
  { name: 'a phone 390 px wide', viewport: { width: 390, height: 844 }, device: { isMobile: true, hasTouch: true, deviceScaleFactor: 3 } },
  { name: 'a desktop window 390 px wide', viewport: { width: 390, height: 844 }, device: {} },
  { name: 'a window 690 px wide', viewport: { width: 690, height: 900 }, device: {} },
];

// Every element whose box reaches past the page's right edge, and how far
// the page scrolls sideways.
function overflow(page) {
  return page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const outside = [...document.querySelectorAll('body *')]
      .filter((element) => element.getClientRects().length && element.getBoundingClientRect().right > width + 0.5)
      .map((element) => element.tagName.toLowerCase() + (element.id ? `#${element.id}` : ''));
    return { scroll: document.documentElement.scrollWidth - width, outside };
  });
}

for (const { name, viewport, device } of NARROW) {
  test(`on ${name} the panel is under the stage, nothing overflows sideways and the video has 90 % of the width`, async (t) => {
    const { page } = await suite.open(t, null, { viewport, device });
    await videoReady(page);
    const boxes = await page.evaluate(() => Object.fromEntries(['#stage', '#v', '#panel', 'header h1', '#theme'].map((s) => {
      const { left, right, top, bottom, width } = document.querySelector(s).getBoundingClientRect();
      return [s, { left, right, top, bottom, width }];
    })));
    const width = await page.evaluate(() => document.documentElement.clientWidth);
    assert.deepEqual(await overflow(page), { scroll: 0, outside: [] });
    assert.ok(boxes['#v'].width >= 0.9 * width, `video ${boxes['#v'].width} of ${width}`);
    assert.ok(boxes['#panel'].top >= boxes['#stage'].bottom, 'panel under the stage');
    assert.ok(boxes['#theme'].right <= width, 'theme drop-down on screen');
    await pressKey(page, '?');
    assert.deepEqual(await overflow(page), { scroll: 0, outside: [] });
  });
}
