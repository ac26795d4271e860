// The workspace with the analysis layer open: video, clock, control bar,
// timeline and eight rows of the list in view at once, none over another; the
// split dragged or moved by key, and kept; the current row in view; narrow
// windows; and the page as first loaded, which the analysis strip leaves be.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, videoReady, pauseAt } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { importWork, tagsCsv, openDrawer, covered, WORKSPACE } from '../lib/analysis.mjs';
import { workReady } from '../lib/work-store.mjs';

const suite = playerSuite();

// One event a second over the 40-second clip.
const EVENTS = Array.from({ length: 40 }, (_, i) => ({ start: i, end: i + 0.5, code: i % 2 ? 'Pass' : 'Shot', note: `event ${i + 1}` }));

async function openWorkspace(t, viewport, query = null) {
  const { page } = await suite.open(t, query, { viewport });
  await videoReady(page);
  await workReady(page);
  await importWork(page, 'match.csv', tagsCsv(EVENTS));
  await pauseAt(page, 0);
  return page;
}

// On a photo skin the regions stand apart with margins, which the split leaves room for.
for (const { viewport, query = null } of [{ viewport: { width: 1280, height: 800 } }, { viewport: { width: 1920, height: 1080 } },
  { viewport: { width: 1280, height: 800 }, query: '?skin=brick_4' }]) {
  test(`at ${viewport.width} by ${viewport.height}${query ? ' on a skin' : ''} the video, clock, control bar, timeline and eight rows of the list are all in view, none covered`, async (t) => {
    const page = await openWorkspace(t, viewport, query);
    const seen = await covered(page, WORKSPACE);
    assert.deepEqual(seen.hidden, []);
    assert.equal(seen.scrolled, 0);
    assert.ok(seen.rows >= 8, `${seen.rows} rows in view`);
    // The picture is a picture still, and the analysis ends at the window's foot.
    const [stage, drawer] = await Promise.all(['#stage', '#drawer'].map((s) => page.locator(s).boundingBox()));
    assert.ok(stage.height >= 240, `stage ${stage.height} high`);
    assert.equal(Math.round(drawer.y + drawer.height), viewport.height);
  });
}

// The playhead's time as the clock writes it, minutes never wrapped.
const clockText = (seconds) => {
  const millis = Math.floor(seconds * 1000 + 1e-6);
  return `${String(Math.floor(millis / 60000)).padStart(2, '0')}:${String(Math.floor(millis / 1000) % 60).padStart(2, '0')}.${String(millis % 1000).padStart(3, '0')}`;
};

test('the clock in the strip reads the playhead to the millisecond, a frame step at a time', async (t) => {
  const page = await openWorkspace(t, { width: 1280, height: 800 });
  const read = async () => {
    await page.waitForFunction(() => !document.querySelector('#v').seeking);
    const time = await page.evaluate(() => document.querySelector('#v').currentTime);
    await page.waitForFunction((text) => document.querySelector('#strip-clock').textContent === text, clockText(time));
    return time;
  };
  await pauseAt(page, 12.5);
  assert.equal(await read(), 12.5);
  const times = [];
  for (const key of ['.', '.', ',']) {
    await pressKey(page, key);
    times.push(await read());
  }
  assert.ok(times[0] > 12.5 && times[1] > times[0] && times[2] < times[1], times.join(' '));
  assert.equal(await page.textContent('#strip-clock'), clockText(times[2]));
});

// The colour most of the clock face's inked pixels have, and the clock's text colour.
const faceInk = (page) => page.evaluate(() => {
  const face = document.querySelector('#strip-clock canvas');
  const data = face.getContext('2d').getImageData(0, 0, face.width, face.height).data;
  const counts = new Map();
  for (let i = 0; i < data.length; i += 4) {
    if (data[i + 3] === 255) {
      const key = `rgb(${data[i]}, ${data[i + 1]}, ${data[i + 2]})`;
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  return { ink: [...counts].sort((a, b) => b[1] - a[1])[0]?.[0], text: getComputedStyle(document.querySelector('#strip-clock')).color };
});

test('the clock\'s face is drawn in the theme\'s text colour, and again when the theme changes', async (t) => {
  const page = await openWorkspace(t, { width: 1280, height: 800 });
  await pauseAt(page, 7.25);
  let seen = await faceInk(page);
  assert.equal(seen.ink, seen.text);
  await page.selectOption('#theme', 'github-light');
  await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))));
  seen = await faceInk(page);
  assert.notEqual(seen.text, 'rgb(255, 255, 255)');
  assert.equal(seen.ink, seen.text);
});

// Moves the split so the analysis grows by pixels (up): dragged, or by the arrow keys.
const MOVES = [
  { name: 'by a drag of the handle', move: async (page, pixels) => {
    const box = await page.locator('#split').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 - pixels, { steps: 5 });
    await page.mouse.up();
  } },
  { name: 'by the arrow keys on the handle', move: async (page, pixels) => {
    await page.focus('#split');
    for (let i = 0; i < pixels / 20; i += 1) await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
  } },
];

const heights = (page) => page.evaluate(() => Object.fromEntries(['#stage', '#drawer'].map((s) => [s, Math.round(document.querySelector(s).getBoundingClientRect().height)])));

for (const { name, move } of MOVES) {
  test(`moved ${name}, the split shares the window anew between video and analysis, kept for the next visit`, async (t) => {
    const page = await openWorkspace(t, { width: 1280, height: 800 });
    const before = await heights(page);
    const time = await page.evaluate(() => document.querySelector('#v').currentTime);
    await move(page, 100);
    const after = await heights(page);
    assert.deepEqual(after, { '#stage': before['#stage'] - 100, '#drawer': before['#drawer'] + 100 });
    assert.equal(await page.evaluate(() => document.querySelector('#v').currentTime), time, 'the keys did not seek');
    assert.deepEqual((await covered(page, WORKSPACE)).hidden, []);
    await page.reload();
    await videoReady(page);
    await openDrawer(page);
    assert.deepEqual(await heights(page), after);
  });
}

test('Home and End take the split to either end, the video and the analysis each keeping some room', async (t) => {
  const page = await openWorkspace(t, { width: 1280, height: 800 });
  const first = await heights(page);
  await page.focus('#split');
  const value = () => page.getAttribute('#split', 'aria-valuenow');
  await page.keyboard.press('Home');
  assert.equal((await heights(page))['#stage'], 120);
  const least = Number(await value());
  await page.keyboard.press('End');
  const most = await heights(page);
  assert.ok(most['#stage'] > first['#stage'] && most['#drawer'] < first['#drawer'], JSON.stringify(most));
  assert.ok(Number(await value()) > least);
  const seen = await covered(page, ['#stage', '#timeline', '#play', '#fs', '#tagbar .tag', '#play-all']);
  assert.deepEqual(seen.hidden, []);
  assert.ok(seen.rows >= 3, `${seen.rows} rows in view`);
});

// The analysis's pop-ups and bars that grow are never clipped or lie under the window's foot.
test('the analysis grows with its codes being edited and the lanes open, the page scrolling rather than hiding them', async (t) => {
  const page = await openWorkspace(t, { width: 1280, height: 800 });
  await page.click('#lanes-toggle');
  await page.click('#tagbar .tag-edit');
  const grown = await page.evaluate(() => {
    const drawer = document.querySelector('#drawer');
    return { overflow: drawer.scrollHeight - drawer.clientHeight, stage: document.querySelector('#stage').getBoundingClientRect().height };
  });
  assert.equal(grown.overflow, 0);
  assert.ok(grown.stage >= 120);
  await page.locator('#event-list').scrollIntoViewIfNeeded();
  const seen = await covered(page, ['#lanes', '#play-all']);
  assert.deepEqual(seen.hidden, []);
  assert.ok(seen.rows >= 3, `${seen.rows} rows in view`);
});

test('the current event\'s row comes into view as the playhead reaches it, down the list and back up', async (t) => {
  const page = await openWorkspace(t, { width: 1280, height: 800 });
  const currentInView = () => page.evaluate(() => {
    const row = document.querySelector('#event-list li[aria-current=true]');
    const list = document.querySelector('#event-list').getBoundingClientRect();
    const box = row?.getBoundingClientRect();
    return box ? { note: row.querySelector('.ev-note').value, inView: box.top >= list.top && box.bottom <= list.bottom } : null;
  });
  for (const [time, note] of [[35.2, 'event 36'], [2.2, 'event 3'], [20.1, 'event 21']]) {
    await pauseAt(page, time);
    await page.waitForFunction((text) => document.querySelector('#event-list li[aria-current=true] .ev-note')?.value === text, note);
    assert.deepEqual(await currentInView(), { note, inView: true }, `at ${time} s`);
  }
});

test('at 1280 by 800 with 2,000 events, showing one code\'s events and all again leaves the list where it stands', async (t) => {
  const { page } = await suite.open(t, null, { viewport: { width: 1280, height: 800 } });
  await videoReady(page);
  await workReady(page);
  const many = Array.from({ length: 2000 }, (_, i) => ({ start: i * 0.0195, end: i * 0.0195 + 0.5, code: i % 2 ? 'Pass' : 'Shot', note: '' }));
  await importWork(page, 'match.csv', tagsCsv(many));
  const listTop = () => page.evaluate(() => document.querySelector('#event-list').getBoundingClientRect().top);
  const before = await listTop();
  for (const [digit, shown] of [['1', 'Goal only · 0 of 2000'], ['0', 'All codes · 2000 of 2000']]) {
    await page.keyboard.press(`Control+Alt+Digit${digit}`);
    await page.waitForFunction((text) => document.querySelector('#events-shown').textContent === text, shown);
    assert.equal(await listTop(), before, shown);
  }
});

const NARROW = [{ width: 390, height: 844 }, { width: 690, height: 900 }];

for (const viewport of NARROW) {
  test(`at ${viewport.width} px wide the timeline and the list come under the video and the control bar, usable, nothing reaching out sideways`, async (t) => {
    const page = await openWorkspace(t, viewport);
    const order = await page.evaluate(() => ['#stage', '.bar', '#strip', '#event-list', '#panel']
      .map((s) => [s, document.querySelector(s).getBoundingClientRect().top]).sort((a, b) => a[1] - b[1]).map(([s]) => s));
    assert.deepEqual(order, ['#stage', '.bar', '#strip', '#event-list', '#panel']);
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth), 0);
    // Scrolled to the strip, the strip and the list are in view together.
    await page.evaluate(() => document.querySelector('#strip').scrollIntoView());
    const seen = await covered(page, ['#timeline', '#strip-clock', '#drawer-toggle']);
    assert.deepEqual(seen.hidden, []);
    assert.ok(seen.rows >= 8, `${seen.rows} rows in view`);
    // A row's time takes a typed edit there too.
    await page.fill('#event-list li:nth-child(2) .ev-end', '1.75');
    await page.keyboard.press('Enter');
    assert.equal(await page.inputValue('#event-list li:nth-child(2) .ev-end'), '00:01.750');
  });
}

// Every region's box and the box of all in it, and the points of the window
// (each element's centre and inner corners) where something else than a region is hit.
function firstLoad(page) {
  return page.evaluate(() => {
    const regions = ['header', 'main', '.bar', '#equnique', '#skinpicker'].map((s) => document.querySelector(s));
    const inRegions = regions.flatMap((region) => [region, ...region.querySelectorAll('*')])
      .filter((element) => element.getClientRects().length);
    const boxes = inRegions.map((element) => element.getBoundingClientRect().toJSON());
    const foreign = [];
    for (const element of inRegions) {
      const box = element.getBoundingClientRect();
      const points = [[box.left + box.width / 2, box.top + box.height / 2], [box.left + 2, box.top + 2], [box.right - 2, box.top + 2],
        [box.left + 2, box.bottom - 2], [box.right - 2, box.bottom - 2]];
      for (const [x, y] of points.filter(([x, y]) => x >= 0 && y >= 0 && x < innerWidth && y < innerHeight)) {
        const hit = document.elementFromPoint(x, y);
        if (hit && hit !== document.documentElement && hit !== document.body && !regions.some((region) => region.contains(hit))) {
          foreign.push(`${hit.id || hit.tagName} over ${element.id || element.tagName} at ${Math.round(x)},${Math.round(y)}`);
        }
      }
    }
    return { boxes, foreign };
  });
}

for (const viewport of [{ width: 1280, height: 1100 }, { width: 1280, height: 800 }, { width: 390, height: 844 }]) {
  test(`at first load at ${viewport.width} by ${viewport.height} the analysis strip moves no region and lies over none`, async (t) => {
    const { page } = await suite.open(t, null, { viewport });
    await videoReady(page);
    await workReady(page);
    const withStrip = await firstLoad(page);
    assert.deepEqual(withStrip.foreign, []);
    // The strip comes after every region: at 1280 by 1100 the last source line is whole above the window's foot.
    const [last, strip] = await Promise.all(['#equnique li:last-child', '#drawer'].map((s) => page.locator(s).boundingBox()));
    assert.ok(strip.y >= last.y + last.height, `strip at ${strip.y}, the last source line to ${last.y + last.height}`);
    if (viewport.height === 1100) assert.ok(last.y + last.height <= 1100);
    await page.evaluate(() => { document.querySelector('#drawer').style.display = 'none'; });
    assert.deepEqual((await firstLoad(page)).boxes, withStrip.boxes);
  });
}
