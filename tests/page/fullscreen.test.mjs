// The full-screen prompt that the address's `fullscreen` key brings: where it
// shows, what the first gesture does, and that a full-screen window needs none;
// and the shortcut list and the note in the stage's full screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { clickOn, keyPress, pressKey, videoState } from '../lib/gestures.mjs';

const suite = playerSuite();
const PROMPT = 'Click or press a key for full screen';

function promptShown(page) {
  return page.evaluate(() => {
    const prompt = document.querySelector('#fsprompt');
    return prompt && !prompt.hidden ? prompt.textContent : null;
  });
}

function stageBox(page) {
  return page.evaluate(() => JSON.stringify(document.querySelector('#stage').getBoundingClientRect()));
}

test('the prompt shows over the stage with the fullscreen key, and not without it', async (t) => {
  const plain = await suite.open(t, '?theme=nord');
  assert.equal(await plain.page.$('#fsprompt'), null);
  const asked = await suite.open(t, '?theme=nord&fullscreen');
  assert.equal(await promptShown(asked.page), PROMPT);
  const [prompt, stage] = await asked.page.evaluate(() => ['#fsprompt', '#stage']
    .map((selector) => document.querySelector(selector).getBoundingClientRect().toJSON()));
  assert.ok(prompt.left >= stage.left && prompt.right <= stage.right && prompt.top >= stage.top
    && prompt.bottom <= stage.bottom, 'the prompt lies over the stage');
  assert.equal(await stageBox(asked.page), await stageBox(plain.page), 'the stage is laid out as without it');
  assert.deepEqual([asked.problems, plain.problems], [[], []]);
});

// The gesture is the prompt's alone: k or the Play/Pause button would
// otherwise play or pause.
for (const trigger of [clickOn('#play', 'Play/Pause'), keyPress('k')]) {
  test(`${trigger.name} makes the stage the full-screen element and removes the prompt`, async (t) => {
    const { page } = await suite.open(t, '?theme=nord&fullscreen');
    await pressKey(page, 'Escape');
    assert.equal(await promptShown(page), PROMPT, 'Esc is no request for full screen');
    const paused = (await videoState(page)).paused;
    await trigger.act(page);
    await page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    assert.equal(await page.$('#fsprompt'), null);
    assert.equal((await videoState(page)).paused, paused);
    await page.evaluate(() => document.exitFullscreen());
    await pressKey(page, 'k');
    await page.waitForFunction((before) => document.querySelector('#v').paused !== before, paused);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'later keys are the page\'s own');
  });
}

test('a window that is full screen shows no prompt, at load or once it becomes so', async (t) => {
  const { page, context } = await suite.open(t, '?theme=nord&fullscreen', { viewport: null });
  assert.equal(await promptShown(page), PROMPT);
  const browser = await context.newCDPSession(page);
  const { windowId } = await browser.send('Browser.getWindowForTarget');
  await browser.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'fullscreen' } });
  await page.waitForFunction(() => document.querySelector('#fsprompt').hidden);
  await page.reload({ waitUntil: 'load' });
  assert.equal(await promptShown(page), null);
  await page.click('#play');
  assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'a click is the page\'s own');
});

// What lies where the user looks in the stage's full screen: the element
// under the middle of a box is inside it.
function inSight(page, selector) {
  return page.evaluate((chosen) => {
    const element = document.querySelector(chosen);
    const box = element.getBoundingClientRect();
    const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return Boolean(document.fullscreenElement?.contains(element) && top && element.contains(top));
  }, selector);
}

test('in the stage\'s full screen the shortcut list and the note show over the stage, the list with the focus', async (t) => {
  const { page } = await suite.open(t);
  await pressKey(page, '?');
  await pressKey(page, 'f');
  await page.waitForFunction(() => document.fullscreenElement?.id === 'stage' && document.querySelector('#stage #shortcuts'));
  assert.equal(await inSight(page, '#shortcuts'), true);
  assert.equal(await page.evaluate(() => Boolean(document.activeElement.closest('#shortcuts'))), true);
  await pressKey(page, 'Escape');
  await pressKey(page, 'c');
  assert.equal(await inSight(page, '#note'), true);
  assert.equal(await page.textContent('#note'), 'Clear drawing — active');
  await pressKey(page, '?');
  assert.equal(await inSight(page, '#shortcuts'), true);
  assert.equal(await page.evaluate(() => Boolean(document.activeElement.closest('#shortcuts'))), true);
  await page.evaluate(() => document.exitFullscreen());
  await page.waitForFunction(() => !document.fullscreenElement && document.querySelector('#note').parentElement.id === 'panel');
  assert.equal(await page.evaluate(() => document.querySelector('#shortcuts').parentElement === document.body), true);
});
