// The photo-skin picker: its entries, the skin key of the address, and the
// pictures the browser asks for.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite } from './suite.mjs';
import { until } from '../lib/wait.mjs';
import { skinPictures } from '../lib/http.mjs';

const suite = playerSuite();

// Settles style and paint so that a background picture, if any, has been asked for.
function painted(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

function background(page) {
  return page.evaluate(() => {
    const style = getComputedStyle(document.body);
    return { image: style.backgroundImage, size: style.backgroundSize, colour: style.backgroundColor };
  });
}

// The body's background picture, decoded the way the browser shows it.
function decodedBackground(page) {
  return page.evaluate(async () => {
    const url = /^url\("(.*)"\)$/.exec(getComputedStyle(document.body).backgroundImage)?.[1];
    const image = new Image();
    image.src = url;
    await image.decode();
    return { url, width: image.naturalWidth, height: image.naturalHeight };
  });
}

// The size a picture file gives itself.
function pictureSize(key) {
  const text = skinPictures.get(key).body.toString('utf8');
  const [, width, height] = /<svg [^>]*width="(\d+)" height="(\d+)"/.exec(text);
  return { width: Number(width), height: Number(height) };
}

async function expectPicture(page, origin, key) {
  assert.deepEqual(await decodedBackground(page), { url: `${origin}/skins/${key}.jpg`, ...pictureSize(key) });
}

// What the regions stand on: their own theme colours, whatever lies beneath.
function regionColours(page) {
  return page.evaluate(() => Object.fromEntries(['header', '#panel', '.bar', '#equnique', '#skinpicker']
    .map((selector) => [selector, getComputedStyle(document.querySelector(selector)).backgroundColor])));
}

function skinChoice(page) {
  return page.$eval('#skin', (select) => ({ value: select.value, text: select.selectedOptions[0]?.textContent }));
}

const THEME_BACKGROUND = 'rgb(13, 17, 23)';

test('the drop-down offers "none" and the 100 skins by name', async (t) => {
  const { page } = await suite.open(t);
  assert.equal(await page.textContent('#skinpicker h2'), 'Photo skin (100 real textures)');
  const options = await page.$$eval('#skin option', (all) => all.map((o) => [o.value, o.textContent]));
  assert.equal(options.length, 101);
  assert.deepEqual(options[0], ['', 'none']);
  assert.equal(new Set(options.map(([value]) => value)).size, 101);
  const named = Object.fromEntries(options);
  const NAMES = {
    anti_slip_concrete: 'Anti Slip Concrete',
    brick_4: 'Brick 4',
    beige_wall_001: 'Beige Wall 001',
    cobblestone_embedded_asphalt: 'Cobblestone Embedded Asphalt',
    caban: 'Caban',
    gravel: 'Gravel',
    clay_roof_tiles_02: 'Clay Roof Tiles 02',
  };
  for (const [key, text] of Object.entries(NAMES)) assert.equal(named[key], text, key);
  assert.deepEqual([options[1][0], options[100][0]], ['anti_slip_concrete', 'clay_roof_tiles_02']);
});

const QUERIES = [
  { query: '?skin=brick_floor', skin: 'brick_floor', text: 'Brick Floor' },
  { query: '?theme=nord&skin=marble_cliff_06', skin: 'marble_cliff_06', text: 'Marble Cliff 06' },
  { query: '?skin=brick_floor&skin=gravel', skin: 'brick_floor', text: 'Brick Floor' },
  { query: '', skin: '', text: 'none' },
  { query: '?skin=', skin: '', text: 'none' },
  { query: '?skin=no_such_skin', skin: '', text: 'none' },
  { query: '?skin=Brick_Floor', skin: '', text: 'none' },
  { query: '?skin=../brick_floor', skin: '', text: 'none' },
];

for (const { query, skin, text } of QUERIES) {
  test(`address "/${query}" shows skin "${text}"`, async (t) => {
    const { page, seen, origin } = await suite.open(t, query);
    await painted(page);
    assert.deepEqual(await skinChoice(page), { value: skin, text });
    const shown = await background(page);
    if (skin) {
      const picture = `${origin}/skins/${skin}.jpg`;
      // The routing notes requests outside the page, so wait for them here.
      await until(() => seen.skins.length > 0, 'request for the skin picture');
      assert.deepEqual(seen.skins, [picture]);
      assert.deepEqual([shown.image, shown.size], [`url("${picture}")`, 'cover']);
      await expectPicture(page, origin, skin);
    } else {
      assert.deepEqual(seen.skins, []);
      assert.equal(shown.image, 'none');
      if (!query.includes('theme')) assert.equal(shown.colour, THEME_BACKGROUND);
    }
  });
}

test('picking a skin lays its picture over the page; picking "none" takes it away', async (t) => {
  const { page, seen, origin } = await suite.open(t, '');
  const plain = await regionColours(page);
  const request = page.waitForRequest(`${origin}/skins/brick_floor.jpg`);
  await page.selectOption('#skin', 'brick_floor');
  await request;
  assert.deepEqual(await background(page), {
    image: `url("${origin}/skins/brick_floor.jpg")`, size: 'cover', colour: THEME_BACKGROUND,
  });
  assert.deepEqual(seen.skins, [`${origin}/skins/brick_floor.jpg`]);
  await expectPicture(page, origin, 'brick_floor');
  const panel = 'rgb(22, 27, 34)';
  assert.deepEqual(await regionColours(page), {
    header: panel, '#panel': panel, '.bar': panel, '#equnique': THEME_BACKGROUND, '#skinpicker': THEME_BACKGROUND,
  });
  await page.selectOption('#skin', '');
  assert.deepEqual(await background(page), { image: 'none', size: 'cover', colour: THEME_BACKGROUND });
  assert.deepEqual(await regionColours(page), plain);
});
