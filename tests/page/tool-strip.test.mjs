// The drawing tool strip at every width and for every input: it fits the
// stage and widens no page, touch reaches each of its controls, it is a
// named region, and the badge and the drawer's targets serve the pointer.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openDrawer } from '../lib/analysis.mjs';

const suite = playerSuite();

function stripShown(page) {
  return page.evaluate(() => getComputedStyle(document.querySelector('#drawtools')).pointerEvents === 'auto');
}

// The strip's and the stage's boxes, and how far the page scrolls sideways.
function stripPlace(page) {
  return page.evaluate(() => {
    const [strip, stage] = ['#drawtools', '#stage'].map((s) => document.querySelector(s).getBoundingClientRect());
    return {
      inStage: strip.left >= stage.left && strip.right <= stage.right,
      scroll: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    };
  });
}

for (const width of [390, 768, 1280]) {
  test(`at ${width} px the tool strip lies within the stage and the page scrolls not sideways, shown or hidden`, async (t) => {
    const { page } = await suite.open(t, null, { viewport: { width, height: 844 } });
    await videoReady(page);
    await page.hover('#stage');
    assert.equal(await stripShown(page), true);
    assert.deepEqual(await stripPlace(page), { inStage: true, scroll: 0 });
    await page.hover('header h1');
    assert.equal(await stripShown(page), false);
    assert.deepEqual(await stripPlace(page), { inStage: true, scroll: 0 });
    // A window made narrow once the strip is made.
    if (width > 390) {
      await page.setViewportSize({ width: 390, height: 844 });
      await page.hover('#stage');
      await page.evaluate(() => new Promise(requestAnimationFrame));
      assert.deepEqual(await stripPlace(page), { inStage: true, scroll: 0 });
    }
  });
}

test('in full screen the tool strip is one row', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await pressKey(page, 'f');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
  await page.mouse.move(640, 450);
  await page.waitForFunction(() => document.querySelector('#stage #drawtools.shown'));
  const tops = await page.$$eval('#drawtools > :not([hidden])', (all) => all.map((part) => {
    const box = part.getBoundingClientRect();
    return Math.round(box.top + box.height / 2);
  }));
  assert.equal(new Set(tops).size, 1, tops.join(' '));
});

// Each control of the strip tapped, and what shows that the tap reached it.
const TAPS = [
  { on: 'button[aria-label="Line (I)"]', then: (page) => page.getAttribute('#drawtools button[aria-label="Line (I)"]', 'aria-pressed'), is: 'true' },
  { on: 'button[aria-label="Spotlight (H)"]', then: (page) => page.getAttribute('#drawtools button[aria-label="Spotlight (H)"]', 'aria-pressed'), is: 'true' },
  { on: 'button[aria-label="Cyan"]', then: (page) => page.getAttribute('#drawtools button[aria-label="Cyan"]', 'aria-pressed'), is: 'true' },
  { on: 'button[aria-label="Thick line (W)"]', then: (page) => page.getAttribute('#drawtools button[aria-label="Thick line (W)"]', 'aria-pressed'), is: 'true' },
  { on: 'label:has-text("pause")', then: (page) => page.isChecked('#drawtools input[type=checkbox]'), is: true },
  { on: 'select[aria-label="How long a drawing shows"]', choose: '8', then: (page) => page.inputValue('#drawtools select[aria-label="How long a drawing shows"]'), is: '8' },
  { on: 'select[aria-label="Clip of"]', choose: 'loop', then: (page) => page.inputValue('#drawtools select[aria-label="Clip of"]'), is: 'loop' },
  // A narrow window starts with the whole picture: the tap fills the stage.
  { on: 'button[aria-label="Whole picture (V)"]', then: (page) => page.getAttribute('#drawtools button[aria-label="Whole picture (V)"]', 'aria-pressed'), is: 'false' },
  { on: 'button:has-text("● Clip")', then: (page) => noteText(page).then((text) => text.startsWith('No clip was made')), is: true },
];

test('with touch the strip stays open while drawing mode is on, each control takes a tap, and it folds', async (t) => {
  const { page } = await suite.open(t, null, { viewport: { width: 390, height: 844 }, hasTouch: true });
  await videoReady(page);
  await pauseAt(page, 5);
  const box = await page.locator('#stage').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height - 60);
  assert.equal(await stripShown(page), true);
  for (const { on, choose, then, is } of TAPS) {
    const control = page.locator(`#drawtools ${on}`);
    await control.tap();
    if (choose) {
      assert.equal(await control.evaluate((element) => element === document.activeElement), true, `${on} took the tap`);
      await control.selectOption(choose);
    }
    assert.equal(await then(page), is, on);
    assert.equal(await stripShown(page), true, `still open after ${on}`);
  }
  await page.locator('#drawtools button.fold').tap();
  assert.deepEqual(await page.$$eval('#drawtools > *', (all) => all.filter((part) => part.getClientRects().length).map((part) => part.textContent)), ['▾ Tools']);
  await page.locator('#drawtools button.fold').tap();
  assert.equal(await page.locator('#drawtools button[aria-label="Pen (B)"]').isVisible(), true);
  await page.locator('#panel .item[data-action="draw"]').tap();
  assert.equal(await stripShown(page), false);
});

test('the strip is a region named Drawing tools, and a pressed colour still shows the focus ring', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await page.hover('#stage');
  assert.equal(await page.getByRole('region', { name: 'Drawing tools' }).getAttribute('id'), 'drawtools');
  const pressed = page.locator('#drawtools .swatch[aria-pressed=true]');
  const unfocused = await pressed.screenshot();
  await page.locator('#drawtools button[aria-label="Spotlight (H)"]').focus();
  await page.keyboard.press('Tab');
  assert.equal(await pressed.evaluate((swatch) => swatch === document.activeElement), true);
  assert.notDeepEqual(await pressed.screenshot(), unfocused);
});

test('with drawing mode off the pointer goes through the badge to the video', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await pressKey(page, 'd');
  const under = await page.evaluate(() => {
    const badge = document.querySelector('#stage .playing').getBoundingClientRect();
    return document.elementFromPoint(badge.left + badge.width / 2, badge.top + badge.height / 2).id;
  });
  assert.equal(under, 'v');
});

// How high the band is, at the middle of each target, where a press lands on it.
test('the drawer\'s toggle, timeline and buttons take a press over at least 24 px of height', async (t) => {
  const { page } = await suite.open(t);
  await videoReady(page);
  await openDrawer(page);
  await pressKey(page, '1');
  const heights = await page.evaluate(() => Object.fromEntries(['#drawer-toggle', '#timeline', '#tagbar .tag', '#tagbar .tag-edit', '#play-all', '#event-list .ev-time', '#event-list .ev-delete']
    .map((selector) => {
      const target = document.querySelector(selector);
      const box = target.getBoundingClientRect();
      const x = box.left + box.width / 2;
      let height = 0;
      for (let y = Math.floor(box.top) - 12; y < box.bottom + 12; y += 1) {
        if (target.contains(document.elementFromPoint(x, y + 0.5))) height += 1;
      }
      return [selector, height >= 24 ? 'at least 24' : height];
    })));
  assert.ok(Object.values(heights).every((height) => height === 'at least 24'), JSON.stringify(heights));
});
