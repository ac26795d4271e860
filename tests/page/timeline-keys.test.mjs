// The timeline from the keyboard: reached by Tab, it moves the playhead by
// its own keys alone; and the note line speaks to screen readers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, pauseAt, videoState } from './suite.mjs';
import { CLIP_LENGTH, openPaused } from '../lib/analysis.mjs';

const suite = playerSuite();

test('the timeline is in the tab order and its keys move the playhead by a second, ten, or to either end', async (t) => {
  const { page } = await openPaused(suite, t);
  assert.equal(await page.getAttribute('#note', 'role'), 'status');
  assert.equal(await page.evaluate(() => document.querySelector('#timeline').tabIndex), 0);
  await pauseAt(page, 20);
  await page.focus('#timeline');
  for (const [key, time] of [['ArrowRight', 21], ['Shift+ArrowRight', 31], ['ArrowLeft', 30], ['Shift+ArrowDown', 20], ['End', CLIP_LENGTH], ['Home', 0]]) {
    await page.keyboard.press(key);
    await page.waitForFunction(() => !document.querySelector('#v').seeking);
    assert.ok(Math.abs((await videoState(page)).time - time) < 0.05, `${key}: ${(await videoState(page)).time}`);
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'timeline');
});
