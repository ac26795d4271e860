// Keeping the work per source across reloads and sources, the three exports
// read back by real parsers, and imports: merge, replace and broken files.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fixtures, MEDIA_HOST } from '../lib/browser.mjs';
import { playerSuite, videoReady, pauseAt, noteText } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openDrawer, openPaused, eventRows, exportWork, importWork, tagsCsv, parseCsv } from '../lib/analysis.mjs';

const suite = playerSuite();

async function tagAt(page, seconds, key) {
  await pauseAt(page, seconds);
  await pressKey(page, key);
}

async function loadAddress(page, address) {
  await page.fill('#url', address);
  await page.click('#load');
  await videoReady(page);
}

// Chooses a local file in the bar's picker.
async function loadFile(page, file) {
  await page.setInputFiles('#file', file);
  await videoReady(page);
  await page.waitForFunction(() => document.querySelector('#v').duration > 0);
}

const codesOf = (rows) => rows.map((row) => row.code);

test('the work comes back on reload, another source starts empty, and each source\'s own work returns with it', async (t) => {
  const { page } = await openPaused(suite, t);
  await tagAt(page, 10, '1');
  await page.reload();
  await videoReady(page);
  await openDrawer(page);
  assert.deepEqual(codesOf(await eventRows(page)), ['Goal']);

  const SOURCES = [
    { name: 'a clip address', load: (p) => loadAddress(p, `${MEDIA_HOST}clip.webm`), key: '2', code: 'Shot' },
    { name: 'another address', load: (p) => loadAddress(p, `${MEDIA_HOST}clip.mp4`), key: '3', code: 'Save' },
    { name: 'a local file', load: (p) => loadFile(p, path.join(fixtures, 'clip.webm')), key: '4', code: 'Pass' },
  ];
  for (const { name, load, key } of SOURCES) {
    await load(page);
    assert.deepEqual(await eventRows(page), [], name);
    await tagAt(page, 12, key);
  }
  // The picker takes no notice of the same file chosen again, so the file comes back after a reload below.
  for (const { name, load, code } of SOURCES.slice(0, 2)) {
    await load(page);
    assert.deepEqual(codesOf(await eventRows(page)), [code], name);
  }
  // The same file chosen again after a reload.
  await page.reload();
  await videoReady(page);
  await openDrawer(page);
  assert.deepEqual(codesOf(await eventRows(page)), ['Goal']);
  await loadFile(page, path.join(fixtures, 'clip.webm'));
  assert.deepEqual(codesOf(await eventRows(page)), ['Pass']);
});

// Notes that need quoting, escaping or care with their encoding.
const EVENTS = [
  { start: 1.25, end: 4.5, code: 'Goal', note: 'top corner, "unstoppable"' },
  { start: 7, end: 9.125, code: 'Foul', note: 'line one\nline two & <b>bold</b> \'quoted\'' },
  { start: 20, end: 23, code: 'Set piece', note: 'Ünïcødé — ▶ \u0007' },
];
// XML 1.0 has no place for most control characters: the edit list leaves them out.
const XML_LEFT_OUT = /[\u0000-\u0008\u000b\u000c\u000e-\u001f]/g;

function xpath(file, expression) {
  return execFileSync('xmllint', ['--xpath', expression, file], { encoding: 'utf8' }).replace(/\n$/, '');
}

test('CSV, JSON project and XML edit list are downloads that parse back to the events', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'mine.csv', tagsCsv(EVENTS));
  await pauseAt(page, 2);
  await pressKey(page, '[');
  await pauseAt(page, 5);
  await pressKey(page, ']');

  const csv = await exportWork(page, 'CSV');
  assert.equal(csv.name, 'tags-flower.csv');
  assert.match(csv.text, /^start,end,code,note\r\n1\.250,4\.500,Goal,"top corner, ""unstoppable"""\r\n/);
  const read = parseCsv(csv.text);
  assert.deepEqual(read.header, ['start', 'end', 'code', 'note']);
  assert.deepEqual(read.events, EVENTS);

  const json = await exportWork(page, 'Project');
  assert.equal(json.name, 'project-flower.json');
  const project = JSON.parse(json.text);
  assert.deepEqual({ format: project.format, version: project.version, source: project.source.key },
    { format: 'orbalix-sports-project', version: 3, source: 'demo' });
  assert.deepEqual(project.codes.slice(0, 2).map(({ key, mode }) => [key, mode]), [['Digit1', 'instant'], ['Digit2', 'instant']]);
  assert.deepEqual(project.events.map(({ id, created, changed, ...held }) => held), EVENTS);
  assert.equal(new Set(project.events.map((event) => event.id)).size, EVENTS.length, 'each event its own id');
  assert.deepEqual(project.loop, { start: 2, end: 5 });
  assert.deepEqual(project.codes.map((code) => code.name),
    ['Goal', 'Shot', 'Save', 'Pass', 'Turnover', 'Foul', 'Set piece', 'Highlight', 'Note']);

  // An event with no note, and events whose code is gone from the codes.
  await tagAt(page, 30, '2');
  await page.click('#tagbar .tag-edit');
  await page.click('.code-edit:nth-child(6) button:text-is("Remove")');
  const tagged = [...EVENTS, { start: 25, end: 33, code: 'Shot', note: '' }];
  const xml = await exportWork(page, 'XML');
  assert.equal(xml.name, 'tags-flower.xml');
  const dir = mkdtempSync(path.join(tmpdir(), 'orbalix-xml-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const file = path.join(dir, xml.name);
  writeFileSync(file, xml.text);
  execFileSync('xmllint', ['--noout', file]);
  assert.equal(xpath(file, 'count(/file/ALL_INSTANCES/instance)'), String(tagged.length));
  assert.equal(xpath(file, 'count(//label)'), String(EVENTS.length));
  const instances = tagged.map((_, i) => {
    const field = (name) => xpath(file, `string(/file/ALL_INSTANCES/instance[${i + 1}]/${name})`);
    return { id: field('ID'), start: Number(field('start')), end: Number(field('end')), code: field('code'), note: field('label/text') };
  });
  assert.deepEqual(instances, tagged.map((event, i) => ({ id: String(i + 1), ...event, note: event.note.replace(XML_LEFT_OUT, '') })));
  const row = (n) => [xpath(file, `string(/file/ROWS/row[${n}]/code)`), ...['R', 'G', 'B'].map((c) => xpath(file, `string(/file/ROWS/row[${n}]/${c})`))];
  // The eight codes left and the removed one, in the grey its events show in; #a00000 in sixteen-bit channels.
  assert.equal(xpath(file, 'count(/file/ROWS/row)'), '9');
  assert.deepEqual(row(1), ['Goal', '41120', '0', '0']);
  assert.deepEqual(row(9), ['Foul', '34952', '34952', '34952']);
});

test('an import merges with exact duplicates skipped, or replaces after asking', async (t) => {
  const { page } = await openPaused(suite, t);
  await importWork(page, 'first.csv', tagsCsv(EVENTS.slice(0, 2)));
  const changed = { ...EVENTS[1], note: 'another view' };
  assert.equal(await importWork(page, 'more.csv', tagsCsv([EVENTS[1], changed, EVENTS[2]])), 'Imported more.csv: 2 events added.');
  const merged = parseCsv((await exportWork(page, 'CSV')).text).events;
  assert.deepEqual(merged, [EVENTS[0], changed, EVENTS[1], EVENTS[2]]);

  const project = JSON.parse((await exportWork(page, 'Project')).text);
  const only = { ...project, events: [EVENTS[2]], codes: [{ name: 'Set piece', colour: '#123456', lead: 1, lag: 1 }] };
  assert.equal(await importWork(page, 'p.json', JSON.stringify(only), 'replace', false), 'Nothing imported.');
  assert.equal((await eventRows(page)).length, 4);
  assert.equal(await importWork(page, 'p.json', JSON.stringify(only), 'replace'), 'Imported p.json: 1 event.');
  assert.deepEqual(await eventRows(page), [{ time: '00:20.0', code: 'Set piece', note: EVENTS[2].note }]);
  assert.deepEqual(await page.$$eval('#tagbar .tag', (tags) => tags.map((tag) => tag.textContent)), ['1 Set piece']);
  // Undo takes the whole import back.
  await pressKey(page, 'ControlOrMeta+z');
  assert.equal((await eventRows(page)).length, 4);
});

const tagNames = (page) => page.$$eval('#tagbar .tag', (tags) => tags.map((tag) => tag.textContent));
const DEFAULT_TAGS = ['1 Goal', '2 Shot', '3 Save', '4 Pass', '5 Turnover', '6 Foul', '7 Set piece', '8 Highlight', '9 Note'];

// The page's own exports, taken into a fresh store (another browser, or the
// page on another port) each way, and undone to the fresh store again.
// Codes keep their keys; one whose key is taken here comes without one.
const FRESH_IMPORTS = [
  { file: 'CSV', mode: 'merge', says: '4 events added.', tags: [...DEFAULT_TAGS, ' Big chance'] },
  { file: 'CSV', mode: 'replace', says: '4 events.', tags: ['1 Goal', '6 Foul', '2 Big chance'] },
  { file: 'Project', mode: 'merge', says: '4 events added.', tags: [...DEFAULT_TAGS, ' Big chance', ' Code 9'] },
  { file: 'XML', mode: 'merge', says: '4 events added.', tags: [...DEFAULT_TAGS, ' Big chance', ' Code 9'] },
  // The edit list gives a row to every code, the removed one's too; those of events come first.
  { file: 'XML', mode: 'replace', says: '4 events.',
    tags: ['1 Goal', '8 Big chance', '6 Foul', '2 Shot', '3 Save', '4 Pass', '5 Turnover', '7 Set piece', '9 Note', ' Code 9'] },
  { file: 'Project', mode: 'replace', says: '4 events.',
    tags: ['1 Goal', '2 Shot', '3 Save', '4 Pass', '5 Turnover', '7 Set piece', '8 Big chance', '9 Note', '6 Code 9'] },
];

test('the page\'s own CSV, project and XML import into a fresh store, merged or replaced, with a renamed code and a removed code\'s event', async (t) => {
  const { page } = await openPaused(suite, t);
  await page.click('#tagbar .tag-edit');
  await page.fill('.code-edit:nth-child(8) input >> nth=0', 'Big chance');
  await page.locator('.code-edit:nth-child(8) input >> nth=0').dispatchEvent('change');
  await page.evaluate(() => document.activeElement.blur());
  for (const [time, key] of [[10, '1'], [20, '8'], [30, '6']]) await tagAt(page, time, key);
  await page.click('.code-edit:nth-child(6) button:text-is("Remove")');
  await page.click('.code-editors button:text-is("Add code")');
  // Nine codes and an event whose code is gone: a merge still has all it needs.
  assert.equal(await importWork(page, 'more.csv', tagsCsv([{ start: 1, end: 2, code: 'Goal', note: 'early' }])),
    'Imported more.csv: 1 event added.');
  const rows = await eventRows(page);
  assert.deepEqual(rows.map((row) => row.code), ['Goal', 'Goal', 'Big chance', 'Foul']);
  const files = { CSV: await exportWork(page, 'CSV'), Project: await exportWork(page, 'Project'), XML: await exportWork(page, 'XML') };

  const fresh = (await openPaused(suite, t)).page;
  for (const { file, mode, says, tags } of FRESH_IMPORTS) {
    const { name, text } = files[file];
    assert.equal(await importWork(fresh, name, text, mode), `Imported ${name}: ${says}`, `${file}, ${mode}`);
    assert.deepEqual(await eventRows(fresh), rows, `${file}, ${mode}`);
    assert.deepEqual(await tagNames(fresh), tags, `${file}, ${mode}`);
    await pressKey(fresh, 'ControlOrMeta+z');
    assert.deepEqual(await eventRows(fresh), []);
    assert.deepEqual(await tagNames(fresh), DEFAULT_TAGS);
  }
});

const GOOD = 'start,end,code,note\r\n1.000,2.000,Goal,\r\n';
const XML_HEAD = '<?xml version="1.0" encoding="UTF-8"?><file><SESSION_INFO><start_time>x</start_time></SESSION_INFO><ALL_INSTANCES>';
const XML_GOOD = '<instance><ID>1</ID><start>1</start><end>2</end><code>Goal</code></instance>';
const XML_TAIL = '</ALL_INSTANCES><ROWS/></file>';
const BROKEN = [
  { name: 'wrong columns', file: 'a.csv', text: 'start,stop,code,note\r\n1,2,Goal,\r\n', says: 'line 1: the columns must be start,end,code,note' },
  { name: 'a short row', file: 'b.csv', text: GOOD + '3,4,Shot\r\n', says: 'line 3: 4 columns expected, found 3' },
  { name: 'text in a number', file: 'c.csv', text: GOOD + '3,4,Shot,\r\nsoon,5,Save,\r\n', says: 'line 4: start is not a time in seconds or MM:SS.mmm: "soon"' },
  { name: 'end before start', file: 'd.csv', text: GOOD + '3,4,Shot,\r\n"5,5",1,Save,x\r\n6,5,Pass,x\r\n', says: 'line 4: start is not a time in seconds or MM:SS.mmm: "5,5"' },
  { name: 'end before start', file: 'e.csv', text: GOOD + '3,4,Shot,\r\n5,6,Save,x\r\n6,5,Pass,x\r\n', says: 'line 5: end before start' },
  { name: 'truncated JSON', file: 'f.json', text: '{"format":"orbalix-sports-project","version":1,"events":[{"start":1,', says: 'the file is not complete JSON' },
  { name: 'another format', file: 'g.json', text: '{"format":"some-other-tool","version":1,"events":[]}', says: 'this is not a Sports Replay project' },
  { name: 'a project from a later page', file: 'h.json', text: '{"format":"orbalix-sports-project","version":9}', says: 'project version 9 is not one this page reads' },
  { name: 'a bad event in a project', file: 'i.json', text: JSON.stringify({ format: 'orbalix-sports-project', version: 1, events: [EVENTS[0], { ...EVENTS[1], end: 1 }] }), says: 'events: event 2: end before start' },
  { name: 'an id twice in a project', file: 'j.json', text: JSON.stringify({ format: 'orbalix-sports-project', version: 3, events: [{ ...EVENTS[0], id: 'a' }, { ...EVENTS[1], id: 'a' }] }), says: 'events: event 2: the id of event 1 again' },
  { name: 'a label twice in a CSV', file: 'k.csv', text: 'start,end,code,note,Zone\r\n1,2,Goal,,Left; Left\r\n', says: 'line 2: the label Zone: Left is there twice' },
  { name: 'XML cut short', file: 'l.xml', text: XML_HEAD + '<instance><ID>1</ID>', says: 'the file is not well-formed XML (error on line 1 at column' },
  { name: 'XML of another kind', file: 'm.xml', text: '<?xml version="1.0"?>\n<project/>', says: 'the outermost element must be <file>, not <project>' },
  { name: 'an instance ending before it starts', file: 'n.xml', text: XML_HEAD + XML_GOOD + '<instance><ID>2</ID><start>9</start><end>3</end><code>Shot</code></instance>' + XML_TAIL, says: 'instance 2 (ID 2): end before start' },
  { name: 'an instance without a code', file: 'o.xml', text: XML_HEAD + XML_GOOD + '<instance><ID>2</ID><start>1</start><end>3</end></instance>' + XML_TAIL, says: 'instance 2 (ID 2): no <code>' },
  { name: 'a colour beyond sixteen bits', file: 'p.xml', text: XML_HEAD + XML_GOOD + '</ALL_INSTANCES><ROWS><row><code>Goal</code><R>70000</R><G>0</G><B>0</B></row></ROWS></file>', says: 'row 1 (Goal): <R> is not a whole number from 0 to 65535: "70000"' },
  { name: 'a file of neither kind', file: 'tags.txt', text: 'start,end,code,note', says: 'only .json, .csv and .xml files can be imported' },
];

test('a broken file imports nothing, leaves the work as it was, and says what is wrong', async (t) => {
  const { page } = await openPaused(suite, t);
  await tagAt(page, 10, '1');
  const before = await eventRows(page);
  let asked = 0;
  page.on('dialog', () => { asked += 1; });
  for (const { name, file, text, says } of BROKEN) {
    for (const mode of ['merge', 'replace']) {
      const told = await importWork(page, file, text, mode);
      assert.ok(told.startsWith(`Nothing imported from ${file}: ${says}`), `${name}, ${mode}: ${told}`);
      assert.deepEqual(await eventRows(page), before, name);
    }
  }
  // A replace asks only about a file that could be taken in.
  assert.equal(asked, 0);
});

test('over an embedded video-service player the layer says it cannot follow it and stays out of the way', async (t) => {
  const { page } = await openPaused(suite, t);
  await page.fill('#url', 'https://youtu.be/abcdefghijk');
  await page.click('#load');
  await page.waitForSelector('#stage iframe');
  assert.match(await page.textContent('#strip-status'), /embedded video-service player cannot be read or seeked/);
  assert.equal(await page.isVisible('#timeline'), false);
  assert.equal(await page.isVisible('#drawer-body'), false);
  await pressKey(page, '1');
  assert.match(await noteText(page), /embedded video-service player/);
  // A clip by address puts the video back, and the layer with it.
  await loadAddress(page, `${MEDIA_HOST}clip.webm`);
  assert.equal(await page.textContent('#strip-status'), '');
  assert.equal(await page.isVisible('#timeline'), true);
  await pauseAt(page, 12);
  await pressKey(page, '1');
  assert.deepEqual((await eventRows(page)).map((row) => row.code), ['Goal']);
});
