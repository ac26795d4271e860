// Code window templates: the two the page ships, each key of theirs tagging or
// labelling as it should; a template saved as a file and opened again in a
// fresh browser comes back whole; a broken file changes nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { playerSuite, pauseAt, noteText, videoReady } from './suite.mjs';
import { MEDIA_HOST } from '../lib/browser.mjs';
import { download, pressKey } from '../lib/gestures.mjs';
import { openPaused, importWork, exportWork, GROUPS } from '../lib/analysis.mjs';

const suite = playerSuite();
const tagNames = (page) => page.$$eval('#tagbar .tag span', (all) => all.map((one) => one.textContent));
// The key Playwright presses for a key's place: KeyQ is q, Digit1 is 1, F2 is F2.
const keyAt = (place) => place.replace(/^Key(.)$/, (_, letter) => letter.toLowerCase()).replace(/^Digit/, '');
const savedProject = async (page) => JSON.parse((await exportWork(page, 'Project')).text);

async function chooseTemplate(page, shown) {
  await page.click('#tagbar .tag-edit');
  await page.selectOption('#template-choice', { label: shown });
  await page.click('#template-use');
  await page.click('#tagbar .tag-edit');
}

for (const [name, codes, labels] of [
  ['Football – team', ['Goal', 'Shot', 'Save', 'Cross', 'Corner', 'Free kick', 'Foul', 'Turnover', 'Offside', 'Attack', 'Defence'], ['Player', 'Zone', 'Outcome']],
  ['Basketball', ['2 pts', '3 pts', 'Free throw', 'Miss', 'Rebound', 'Assist', 'Steal', 'Turnover', 'Foul', 'Offence', 'Defence', 'Timeout'], ['Player', 'Zone', 'Outcome']],
]) {
  test(`the ${name} template puts its codes and labels in force, every key of theirs tagging or labelling, and undo takes it back`, async (t) => {
    const { page } = await openPaused(suite, t);
    await chooseTemplate(page, name);
    assert.equal(await noteText(page), `Template ${name} in force: ${codes.length} codes, ${labels.length} label groups. Undo takes it back.`);
    assert.deepEqual(await tagNames(page), codes);
    const template = (await savedProject(page));
    assert.equal(template.template, name);
    assert.deepEqual(template.labelGroups.map((group) => group.name), labels);
    // Each code's key tags it (a start/stop code's twice), and each label's key labels the event.
    await pauseAt(page, 10);
    for (const code of template.codes) {
      const key = keyAt(code.key);
      await pressKey(page, key);
      if (code.mode === 'startstop') await pressKey(page, key);
    }
    const labelKeys = template.labelGroups.flatMap((group) => group.labels.filter((label) => label.key).map((label) => [group.name, label]));
    for (const [, label] of labelKeys) await pressKey(page, keyAt(label.key));
    const saved = await savedProject(page);
    assert.deepEqual(saved.events.map((event) => event.code).sort(), [...codes].sort());
    const last = saved.events.find((event) => event.labels);
    assert.deepEqual(last.labels, labelKeys.map(([group, label]) => ({ group, text: label.text })));
    await page.evaluate(() => document.activeElement?.blur());
    for (let i = 0; i < codes.length + labelKeys.length + 1; i++) await pressKey(page, 'ControlOrMeta+z');
    assert.deepEqual(await tagNames(page), ['Goal', 'Shot', 'Save', 'Pass', 'Turnover', 'Foul', 'Set piece', 'Highlight', 'Note']);
  });
}

const CODES = [
  { name: 'Press', colour: '#123456', lead: 2, lag: 1.5, key: 'KeyQ', mode: 'instant' },
  { name: 'Counter', colour: '#abcdef', lead: 0, lag: 0, key: 'Digit5', mode: 'startstop' },
];

test('a code window saved as a template file opens in a fresh browser whole, and a broken file changes nothing', async (t) => {
  const first = await openPaused(suite, t);
  const project = JSON.stringify({ format: 'orbalix-sports-project', version: 2, codes: CODES, labelGroups: GROUPS, events: [] });
  await importWork(first.page, 'youth.json', project, 'replace');
  await first.page.click('#tagbar .tag-edit');
  await first.page.fill('#template-name', 'Youth U12');
  const { name, bytes } = await download(first.page, () => first.page.click('#template-save'));
  assert.equal(name, 'template-Youth-U12.json');
  const file = JSON.parse(bytes.toString('utf8'));
  const normalGroups = GROUPS.map((group) => ({ name: group.name, labels: group.labels.map((label) => ({ key: '', ...label })) }));
  assert.deepEqual(file, { format: 'orbalix-sports-code-window', version: 1, name: 'Youth U12', codes: CODES, labelGroups: normalGroups });
  assert.ok((await first.page.$$eval('#template-choice option', (all) => all.map((one) => one.textContent))).includes('Youth U12 (saved)'));

  const { page } = await openPaused(suite, t);
  await page.click('#tagbar .tag-edit');
  for (const [broken, said] of [
    ['{"format":"orbalix-sports-code-window"', /^Nothing opened from broken\.json: the file is not complete JSON/],
    [JSON.stringify({ ...file, labelGroups: [{ name: 'Zone', labels: [{ text: 'Left', key: 'KeyQ' }] }] }),
      /^Nothing opened from broken\.json: label groups: the key KeyQ of Zone: Left tags Press already\.$/],
    [JSON.stringify({ ...file, version: 9 }), /^Nothing opened from broken\.json: template version 9 is not one this page reads\.$/],
  ]) {
    await page.setInputFiles('#template-file', { name: 'broken.json', mimeType: 'application/json', buffer: Buffer.from(broken) });
    await page.waitForFunction(() => document.querySelector('#note').textContent.startsWith('Nothing opened'), null, { timeout: 5000 }).catch(async () => assert.fail(await noteText(page)));
    assert.match(await noteText(page), said);
    assert.equal((await tagNames(page)).length, 9, 'the codes stay as they were');
  }
  await page.setInputFiles('#template-file', { name, mimeType: 'application/json', buffer: bytes });
  await page.waitForFunction(() => document.querySelector('#note').textContent.startsWith('Template Youth U12'));
  const saved = await savedProject(page);
  assert.deepEqual([saved.codes, saved.labelGroups, saved.template], [CODES, normalGroups, 'Youth U12']);
});

test('a template chosen for new sources is what a source without work yet starts with, and undo takes it back', async (t) => {
  const { page } = await openPaused(suite, t);
  await page.click('#tagbar .tag-edit');
  await page.selectOption('#template-choice', { label: 'Basketball' });
  await page.check('#template-new');
  assert.equal(await noteText(page), 'New sources start with Basketball.');
  await page.click('#tagbar .tag-edit');
  await page.fill('#url', `${MEDIA_HOST}clip.webm`);
  await page.click('#load');
  await videoReady(page);
  await page.waitForFunction(() => document.querySelector('#tagbar .tag span')?.textContent === '2 pts');
  assert.equal(await noteText(page), 'Template Basketball in force: 12 codes, 3 label groups. Undo takes it back.');
  await page.evaluate(() => document.activeElement?.blur());
  await pressKey(page, 'ControlOrMeta+z');
  assert.equal((await tagNames(page))[0], 'Goal');
});

test('at 1280 by 800 either template\'s labels take no more of the window than the list gives up, so the stage stays in sight', async (t) => {
  const { page } = await suite.open(t, null, { viewport: { width: 1280, height: 800 } });
  await videoReady(page);
  const events = Array.from({ length: 12 }, (_, i) => ({ start: 2 * i, end: 2 * i + 1, code: 'Goal', note: `goal ${i + 1}` }));
  await importWork(page, 'many.json', JSON.stringify({ format: 'orbalix-sports-project', version: 2, events }), 'replace');
  for (const name of ['Football – team', 'Basketball']) {
    await chooseTemplate(page, name);
    const [stage, drawer] = await page.evaluate(() => ['#stage', '#drawer'].map((selector) => document.querySelector(selector).getBoundingClientRect().toJSON()));
    assert.ok(drawer.top >= stage.bottom, `${name}: drawer at ${drawer.top}, stage to ${stage.bottom}`);
  }
});
