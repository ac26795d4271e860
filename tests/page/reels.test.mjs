// Playlists of moments: made from the list or picked, reordered by key and
// by drag, named, kept with the work and in the project, checked on import, and played through.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { pauseAt, noteText } from '../lib/gestures.mjs';
import { openPaused, importWork, exportWork, recordPlayback, project, openDrawer } from '../lib/analysis.mjs';
import { workReady } from '../lib/work-store.mjs';

const suite = playerSuite();
const EVENTS = [
  { start: 2, end: 3, code: 'Shot', note: 'from the left' },
  { start: 6, end: 7, code: 'Goal', note: '' },
  { start: 10, end: 11, code: 'Shot', note: 'header' },
  { start: 14, end: 15, code: 'Pass', note: '' },
];

async function openReels(page) {
  await openDrawer(page);
  if (await page.getAttribute('#reels-toggle', 'aria-expanded') !== 'true') await page.click('#reels-toggle');
}

// The chosen playlist's items as shown: range and code, title card, caption.
const itemRows = (page) => page.$$eval('#reel-items li', (rows) => rows.map((row) => [
  row.querySelector('.reel-range').textContent, row.querySelector('.reel-title').value, row.querySelector('.reel-note').value,
]));

test('a playlist made from the list and picked events is reordered by key and drag, named, and kept on reload and in the project', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'match.json', project([], EVENTS), 'replace');
  await page.keyboard.press('Control+Alt+Digit2');
  await openReels(page);
  await page.click('#reel-from-list');
  await page.keyboard.press('Control+Alt+Digit0');
  await pauseAt(page, 6.2);
  await page.click('#reel-add');
  assert.match(await noteText(page), /^Added Goal at 00:06\.0 to "Playlist"\./);
  const ranges = async () => (await itemRows(page)).map(([range]) => range);
  assert.deepEqual(await ranges(), ['00:02.0–00:03.0 Shot', '00:10.0–00:11.0 Shot', '00:06.0–00:07.0 Goal']);
  await page.focus('#reel-items li:nth-child(3) .reel-grip');
  await page.keyboard.press('ArrowUp');
  assert.deepEqual(await ranges(), ['00:02.0–00:03.0 Shot', '00:06.0–00:07.0 Goal', '00:10.0–00:11.0 Shot']);
  assert.equal(await page.evaluate(() => document.activeElement.closest('li').querySelector('.reel-range').textContent), '00:06.0–00:07.0 Goal');
  await page.dragAndDrop('#reel-items li:nth-child(1)', '#reel-items li:nth-child(3)');
  assert.deepEqual(await ranges(), ['00:06.0–00:07.0 Goal', '00:10.0–00:11.0 Shot', '00:02.0–00:03.0 Shot']);
  await page.click('#reel-items li:nth-child(2) .reel-remove');
  await page.fill('#reel-name', 'Chances');
  await page.press('#reel-name', 'Enter');
  await page.fill('#reel-items li:nth-child(1) .reel-title', 'The goal');
  await page.press('#reel-items li:nth-child(1) .reel-title', 'Tab');
  const expected = [['00:06.0–00:07.0 Goal', 'The goal', ''], ['00:02.0–00:03.0 Shot', '', 'from the left']];
  assert.deepEqual(await itemRows(page), expected);

  await page.reload();
  await workReady(page);
  await openReels(page);
  assert.deepEqual(await itemRows(page), expected);
  assert.equal(await page.inputValue('#reel-name'), 'Chances');

  const saved = JSON.parse((await exportWork(page, 'Project')).text);
  assert.equal(saved.playlists.version, 1);
  assert.deepEqual(saved.playlists.lists.map((list) => [list.name, list.items.map((item) => [item.start, item.end, item.code, item.title, item.card, item.note])]),
    [['Chances', [[6, 7, 'Goal', 'The goal', 2, ''], [2, 3, 'Shot', '', 2, 'from the left']]]]);
});

// The Reels box as shown: the playlists, the chosen one's name and its items' fields.
const reelsShown = (page) => page.evaluate(() => ({
  lists: [...document.querySelectorAll('#reel-choice option')].map((option) => option.textContent),
  name: document.querySelector('#reel-name').value,
  items: [...document.querySelectorAll('#reel-items li')].map((row) => ['.reel-range', '.reel-title', '.reel-card', '.reel-note']
    .map((part) => (part === '.reel-range' ? row.querySelector(part).textContent : row.querySelector(part).value))),
}));

test('each playlist edit is one step that Ctrl+Z takes back and Ctrl+Shift+Z does again', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'match.json', project([], EVENTS), 'replace');
  await openReels(page);
  // A field's edit is kept as it is left.
  const edit = async (field, value) => {
    await page.fill(field, value);
    await page.press(field, 'Tab');
  };
  const EDITS = [
    ['made', () => page.click('#reel-from-list')],
    ['renamed', () => edit('#reel-name', 'Shots')],
    ['reordered', async () => {
      await page.focus('#reel-items li:nth-child(1) .reel-grip');
      await page.keyboard.press('ArrowDown');
    }],
    ['given a title card', () => edit('#reel-items li:nth-child(2) .reel-title', 'Second')],
    ['given a card length', () => edit('#reel-items li:nth-child(2) .reel-card', '3')],
    ['given a caption', () => edit('#reel-items li:nth-child(1) .reel-note', 'a caption')],
    ['less an item', () => page.click('#reel-items li:nth-child(3) .reel-remove')],
    ['deleted', () => page.click('#reel-delete')],
  ];
  // The keys pressed where no field takes them for its own text.
  const press = async (keys) => {
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press(keys);
  };
  for (const [what, act] of EDITS) {
    const before = await reelsShown(page);
    await act();
    const after = await reelsShown(page);
    assert.notDeepEqual(after, before, `the playlist ${what}`);
    await press('Control+z');
    assert.deepEqual(await reelsShown(page), before, `the playlist ${what}, undone`);
    await press('Control+Shift+z');
    assert.deepEqual(await reelsShown(page), after, `the playlist ${what}, redone`);
  }
  // Undone back to the start: no playlist, the import's events as they were.
  for (let i = 0; i < EDITS.length; i++) await press('Control+z');
  assert.deepEqual((await reelsShown(page)).lists, []);
  assert.equal(await page.locator('#event-list li').count(), EVENTS.length);
});

test('a project\'s playlists are checked before anything is imported', async (t) => {
  const { page } = await openPaused(suite, t);
  const item = { id: 'i1', event: null, code: 'Shot', start: 2, end: 3, title: '', card: 2, note: '' };
  const withLists = (playlists) => JSON.stringify({ ...JSON.parse(project([], EVENTS)), playlists });
  for (const [playlists, fault] of [
    [{ version: 2, lists: [] }, 'playlists of version 2 are not ones this page reads'],
    [{ version: 1, lists: [{ id: 'a', name: 'x', items: [{ ...item, end: 1 }] }] }, 'playlist 1: item 1: no range with its end after its start'],
    [{ version: 1, lists: [{ id: 'a', name: 'x', items: [{ ...item, card: 0 }] }] }, 'playlist 1: item 1: a title card not of 0.5 to 30 seconds'],
    [{ version: 1, lists: [{ id: 'a', name: 'x', items: [] }, { id: 'a', name: 'y', items: [] }] }, 'playlist 2: no id of its own'],
  ]) {
    const said = await importWork(page, 'bad.json', withLists(playlists), 'replace');
    assert.ok(said.includes('playlists: ' + fault), said);
  }
  assert.equal(await page.$$eval('#event-list li', (rows) => rows.length), 0);
  await importWork(page, 'good.json', withLists({ version: 1, lists: [{ id: 'a', name: 'Imported', items: [item] }] }), 'replace');
  await openReels(page);
  assert.deepEqual(await itemRows(page), [['00:02.0–00:03.0 Shot', '', '']]);
});

test('a reel plays its items in order, a title card over a plain frame before its item and each caption under the picture', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'match.json', project([], EVENTS.slice(0, 3)), 'replace');
  await openReels(page);
  await page.click('#reel-from-list');
  await page.fill('#reel-items li:nth-child(2) .reel-title', 'And then');
  await page.fill('#reel-items li:nth-child(2) .reel-card', '1');
  await page.press('#reel-items li:nth-child(2) .reel-card', 'Tab');
  await recordPlayback(page);
  // What the stage shows over the picture at each change, with the video's time.
  await page.evaluate(() => {
    window.overlays = [];
    const seen = (id) => { const view = document.getElementById(id); return !view || view.hidden ? '' : view.textContent; };
    const watch = new MutationObserver(() => {
      const card = document.getElementById('reel-card');
      const now = { card: seen('reel-card'), caption: seen('reel-caption'), background: card && !card.hidden ? getComputedStyle(card).backgroundColor : null };
      const last = window.overlays.at(-1);
      if (!last || last.card !== now.card || last.caption !== now.caption) window.overlays.push(now);
    });
    watch.observe(document.querySelector('#stage'), { attributes: true, childList: true, subtree: true });
  });
  await page.click('#reel-play');
  await page.waitForFunction(() => document.querySelector('#reel-play').textContent === '▶ Play reel', null, { timeout: 30000 });
  const log = await page.evaluate(() => window.playback);
  assert.deepEqual(log.filter((entry) => 'seek' in entry).map((entry) => entry.seek), [2, 6, 10]);
  assert.ok(log.at(-1).pause >= 11, JSON.stringify(log));
  const overlays = await page.evaluate(() => window.overlays.map(({ card, caption }) => [card, caption]));
  assert.deepEqual(overlays, [['', 'from the left'], ['And then', ''], ['', ''], ['', 'header'], ['', '']]);
  // The card holds the picture after the first range's end, and seeks the next range beneath it.
  const [toCard, toThird] = [6, 10].map((to) => log.findIndex((entry) => entry.seek === to));
  assert.ok(log[toCard].from >= 3 && log.slice(toCard, toThird).some((entry) => 'pause' in entry), JSON.stringify(log));
  assert.equal(await page.evaluate(() => window.overlays[1].background), 'rgb(17, 17, 17)');
  // Off the stage again once the reel is over.
  assert.equal(await page.$$eval('#reel-card, #reel-caption', (views) => views.length), 0);
});
