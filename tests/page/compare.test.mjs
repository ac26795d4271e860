// Compare: a second video beside the first, each named, in four layouts,
// swapped and mirrored; closing gives back the single view as it was.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { steadyRead } from '../lib/wait.mjs';
import { pauseAt, shownAfter, pressKey, videoState, noteText, download, picturePixels } from '../lib/gestures.mjs';
import {
  PAIR, SECOND_VIDEO, hueOf, openCompare, openPair, pressCompareKey, pauseVideoAt, pictureShown, pixelsOnFrame, screenPixels,
} from '../lib/compare.mjs';

const suite = playerSuite();

// Both pictures whole, so every part of each frame is on the screen.
async function openWholePair(t) {
  const { page, problems } = await suite.open(t);
  await openPair(page);
  await pressKey(page, 'v');
  await pauseAt(page, 100.5 / 60);
  await pauseVideoAt(page, SECOND_VIDEO, 63.5 / 60);
  await pictureShown(page, SECOND_VIDEO);
  return { page, problems };
}

// The colour part of each frame, below its blocks and above the video's own controls.
const BODY = [[0.5, 0.4]];
const bodyHue = async (page, selector) => hueOf((await pixelsOnFrame(page, selector, BODY))[0]);

async function stageLook(page) {
  // The tool strip and the Compare button fade out once the pointer has left:
  // two shots of a slow machine may catch one frame of the fade.
  await page.waitForFunction(() => {
    const strip = document.querySelector('#drawtools');
    return (!strip || getComputedStyle(strip).opacity === '0')
      && !document.getAnimations().some((fade) => fade instanceof CSSTransition && fade.playState === 'running');
  });
  const box = await page.locator('#stage').boundingBox();
  // A seek reports itself landed before its frame is painted: wait for two shots alike.
  const shot = await steadyRead(() => page.screenshot({ clip: box }), (a, b) => a.equals(b));
  const layout = await page.evaluate(() => [...document.querySelectorAll('header, main, #stage, #panel, .bar, #v')]
    .map((element) => JSON.stringify(element.getBoundingClientRect())));
  return { shot, layout, attributes: await page.$eval('#stage', (stage) => stage.outerHTML.replace(/<canvas[^>]*>/, '')) };
}

const OPENERS = [
  { name: 'the Alt+C keys', act: (page) => pressCompareKey(page) },
  {
    name: 'the stage\'s Compare button',
    act: async (page) => {
      await page.hover('#stage');
      await page.click('#compare-open');
    },
  },
];

for (const { name, act } of OPENERS) {
  test(`${name} opens a second video beside the first, and ✕ Close gives back the single view as it was`, async (t) => {
    const { page, problems } = await suite.open(t);
    await openPair(page, PAIR.first, PAIR.second).then(() => page.click('#stage .compare-bar button[aria-label="Close the compare view"]'));
    // A busy machine may keep the frame before the seek on the screen for
    // longer than two shots take.
    await shownAfter(page, (p) => pauseAt(p, 120.5 / 60));
    await page.mouse.move(1, 1);
    // The video's own controls fade in and out as they please.
    await page.addStyleTag({ content: 'video::-webkit-media-controls { display: none !important; }' });
    const before = await stageLook(page);
    const first = await videoState(page);
    await act(page);
    await page.waitForFunction(() => document.querySelector('#stage').classList.contains('compare'));
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Second clip address');
    assert.equal(await page.textContent('#stage .compare-name.first'), 'A · count-60a.webm');
    assert.equal(await page.textContent('#stage .compare-name.second'), 'B · no video yet');
    const input = await page.$('#stage .compare-bar input[type=file]');
    await input.setInputFiles(PAIR.second);
    await pictureShown(page, SECOND_VIDEO);
    assert.equal(await page.textContent('#stage .compare-name.second'), 'B · count-60b.webm');
    const [a, b] = await Promise.all(['#v', SECOND_VIDEO].map((selector) => page.locator(selector).boundingBox()));
    assert.ok(Math.abs(a.width - b.width) < 2 && b.x >= a.x + a.width - 1, `side by side: ${JSON.stringify([a, b])}`);
    await page.click('#stage .compare-bar button[aria-label="Close the compare view"]');
    await page.mouse.move(1, 1);
    const after = await stageLook(page);
    assert.deepEqual(after.layout, before.layout);
    assert.equal(after.attributes, before.attributes);
    assert.ok(after.shot.equals(before.shot), 'the stage looks as before, to the pixel');
    assert.deepEqual(await videoState(page), first);
    assert.deepEqual(problems, []);
  });
}

const LAYOUTS = [
  { layout: 'side', where: ([a, b]) => b.x >= a.x + a.width - 1 && Math.abs(a.y - b.y) < 1 },
  { layout: 'stacked', where: ([a, b]) => b.y >= a.y + a.height - 1 && Math.abs(a.x - b.x) < 1 },
  { layout: 'overlay', where: ([a, b]) => JSON.stringify(a) === JSON.stringify(b) },
  { layout: 'wipe', where: ([a, b]) => JSON.stringify(a) === JSON.stringify(b) },
];

test('each layout shows both pictures where it says, and swap trades their places', async (t) => {
  const { page, problems } = await openWholePair(t);
  for (const { layout, where } of LAYOUTS) {
    await page.selectOption('#stage .compare-bar select[aria-label="Layout"]', layout);
    for (const swapped of [false, true]) {
      const boxes = await Promise.all(['#v', SECOND_VIDEO].map((selector) => page.locator(selector).boundingBox()));
      assert.ok(where(swapped ? boxes.reverse() : boxes), `${layout}${swapped ? ', swapped' : ''}: ${JSON.stringify(boxes)}`);
      if (layout === 'side' || layout === 'stacked') {
        assert.deepEqual([await bodyHue(page, '#v'), await bodyHue(page, SECOND_VIDEO)], ['first', 'second'], layout);
      }
      await page.click('#stage .compare-bar button[aria-label="Swap the two videos"]');
    }
  }
  assert.deepEqual(problems, []);
});

test('overlay shows the top picture through its opacity: all of it, none of it, or both mixed', async (t) => {
  const { page } = await openWholePair(t);
  await page.selectOption('#stage .compare-bar select[aria-label="Layout"]', 'overlay');
  const CASES = [{ opacity: '1', hue: 'second' }, { opacity: '0', hue: 'first' }, { opacity: '0.5', hue: 'mixed' }];
  for (const { opacity, hue } of CASES) {
    await page.$eval('#stage .compare-bar input[type=range]:not([aria-label])', (slider, value) => {
      slider.value = value;
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    }, opacity);
    assert.equal(await bodyHue(page, '#v'), hue, `opacity ${opacity}`);
  }
  await page.click('#stage .compare-bar button[aria-label="Swap the two videos"]');
  await page.$eval('#stage .compare-bar input[type=range]:not([aria-label])', (slider) => {
    slider.value = '1';
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  });
  assert.equal(await bodyHue(page, '#v'), 'first', 'swapped, the first on top');
});

test('the wipe shows the first left of its divider and the second right of it; the divider drags and answers its keys', async (t) => {
  const { page } = await openWholePair(t);
  await page.selectOption('#stage .compare-bar select[aria-label="Layout"]', 'wipe');
  const hues = async () => (await pixelsOnFrame(page, '#v', [[0.2, 0.4], [0.4, 0.4], [0.6, 0.4], [0.8, 0.4]])).map(hueOf);
  assert.deepEqual(await hues(), ['first', 'first', 'second', 'second']);
  const divider = page.locator('#stage .compare-wipe');
  const video = await page.locator('#v').boundingBox();
  const handle = await divider.boundingBox();
  await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
  await page.mouse.down();
  await page.mouse.move(video.x + video.width * 0.3, handle.y + handle.height / 2, { steps: 5 });
  await page.mouse.up();
  assert.equal(await divider.getAttribute('aria-valuenow'), '30');
  // The letterboxed frame spans the box's width here, so 30 % of the box is 30 % of the frame.
  assert.deepEqual(await hues(), ['first', 'second', 'second', 'second']);
  const before = (await videoState(page)).time;
  const KEYS = [['ArrowRight', '32'], ['Shift+ArrowRight', '52'], ['ArrowLeft', '50'], ['End', '100'], ['Home', '0']];
  for (const [key, value] of KEYS) {
    await page.keyboard.press(key);
    assert.equal(await divider.getAttribute('aria-valuenow'), value, key);
  }
  assert.equal((await videoState(page)).time, before, 'the arrows moved the divider, not the video');
  assert.deepEqual(await hues(), ['second', 'second', 'second', 'second']);
});

test('each video mirrors on its own', async (t) => {
  const { page } = await openWholePair(t);
  // At frame 100 the first shows 400: the blocks of bits 4, 7 and 8 white.
  const block = (bit) => [(bit + 0.5) / 16, 0.12];
  const white = async (selector, bits) => (await pixelsOnFrame(page, selector, bits.map(block))).map(([r]) => r > 128);
  assert.deepEqual(await white('#v', [4, 11]), [true, false]);
  for (const [name, selector] of [['A', '#v'], ['B', SECOND_VIDEO]]) {
    await page.click(`#stage .compare-bar button[aria-label="Mirror the ${name === 'A' ? 'first' : 'second'} video"]`);
    const [unmirrored, mirrored] = await white(selector, [4, 11]);
    assert.deepEqual({ unmirrored, mirrored }, { unmirrored: false, mirrored: true }, name);
  }
  await page.click('#stage .compare-bar button[aria-label="Mirror the first video"]');
  assert.deepEqual(await white('#v', [4, 11]), [true, false], 'A again as it is');
});

test('📷 Pair saves one picture of the pair as laid out', async (t) => {
  const { page } = await openWholePair(t);
  const LAYOUTS_SHOWN = [
    { layout: 'side', first: [0.25, 0.5], second: [0.75, 0.5] },
    { layout: 'stacked', first: [0.5, 0.25], second: [0.5, 0.75] },
    { layout: 'wipe', first: [0.3, 0.5], second: [0.7, 0.5] },
  ];
  for (const { layout, first, second } of LAYOUTS_SHOWN) {
    await page.selectOption('#stage .compare-bar select[aria-label="Layout"]', layout);
    const { name, bytes } = await download(page, (p) => p.click('#stage .compare-bar button[aria-label="Save a snapshot of the pair as shown"]'));
    assert.match(name, /^replay-pair-00-01\.png$/);
    const { size, pixels } = await picturePixels(page, bytes, [first, second]);
    const stage = await page.locator('#stage').boundingBox();
    assert.equal(size[0], Math.round(stage.width), layout);
    assert.deepEqual(pixels.map(hueOf), ['first', 'second'], layout);
  }
});

test('a video-service link is not taken as the second video, and no compare opens over an embed', async (t) => {
  const { page } = await suite.open(t);
  await openCompare(page);
  await page.fill('#stage .compare-bar input[type=text]', 'https://www.youtube.com/watch?v=dQw4w9WgXcQ');
  await page.click('#stage .compare-bar button[aria-label="Load the second clip"]');
  assert.match(await noteText(page), /embedded player cannot be compared/);
  assert.equal(await page.$eval(SECOND_VIDEO, (video) => video.getAttribute('src')), null);
  await page.fill('#url', 'https://youtu.be/dQw4w9WgXcQ');
  await page.click('#load');
  assert.equal(await page.$('#stage .compare-bar'), null, 'the embed closed the compare view');
  await pressCompareKey(page);
  assert.match(await noteText(page), /Compare needs a clip or a file/);
  assert.equal(await page.$eval('#stage', (stage) => stage.classList.contains('compare')), false);
});
