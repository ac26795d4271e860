// Files that go to other tools and come back whole: a generated match through
// the XML edit list, the CSVs and the project; merging two analysts' projects
// by event id; edit lists in UTF-16; the spreadsheet CSV's guards.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fixtures } from '../lib/browser.mjs';
import { playerSuite, pauseAt } from './suite.mjs';
import { pressKey } from '../lib/gestures.mjs';
import { openPaused, eventRows, exportWork, importWork, tagsCsv } from '../lib/analysis.mjs';
import { MATCH, matchCsv, matchFixture, matchProject, matchXml } from '../lib/match-fixture.mjs';

const suite = playerSuite();
const match = matchFixture();
const schema = path.join(import.meta.dirname, '../../docs/edit-list.xsd');

const unescape = (text) => text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&apos;/g, '\'').replace(/&amp;/g, '&');
const elements = (xml, tag) => [...xml.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, 'g'))].map((found) => found[1]);
const first = (xml, tag) => unescape(elements(xml, tag)[0] ?? '');

// What an edit list holds, read without the page: instances with their
// labels (a group of null: none), colour rows, and the session's start.
function readEditList(xml) {
  return {
    startTime: first(xml, 'start_time'),
    instances: elements(xml, 'instance').map((one) => ({
      id: first(one, 'ID'), start: Number(first(one, 'start')), end: Number(first(one, 'end')), code: first(one, 'code'),
      labels: elements(one, 'label').map((label) => [label.includes('<group>') ? first(label, 'group') : null, first(label, 'text')]),
    })),
    rows: elements(xml, 'row').map((row) => [first(row, 'code'), ...['R', 'G', 'B'].map((c) => Number(first(row, c)))]),
  };
}

function validate(t, xml) {
  const dir = mkdtempSync(path.join(tmpdir(), 'orbalix-edit-list-'));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const file = path.join(dir, 'list.xml');
  writeFileSync(file, xml);
  execFileSync('xmllint', ['--noout', '--schema', schema, file], { stdio: 'pipe' });
}

const withinMillisecond = (a, b) => Math.abs(a - b) < 0.0005;

const ROUND_TRIPS = [
  {
    format: 'XML', file: 'match.xml', text: matchXml(match),
    check: (t, back, sent) => {
      validate(t, back);
      const [got, want] = [readEditList(back), readEditList(sent)];
      assert.equal(got.startTime, want.startTime);
      assert.deepEqual(got.rows, want.rows, 'every code\'s colour');
      assert.equal(got.instances.length, MATCH.events);
      got.instances.forEach((one, i) => {
        const expected = want.instances[i];
        assert.ok(withinMillisecond(one.start, expected.start) && withinMillisecond(one.end, expected.end), `instance ${i + 1}'s times`);
        assert.deepEqual({ ...one, start: 0, end: 0 }, { ...expected, start: 0, end: 0 }, `instance ${i + 1}`);
      });
      assert.equal(got.instances.flatMap((one) => one.labels).filter(([group]) => group !== null).length, MATCH.labels);
    },
  },
  { format: 'CSV', file: 'match.csv', text: matchCsv(match), check: (t, back, sent) => assert.equal(back, sent) },
  {
    format: 'CSV for spreadsheets', file: 'match-spreadsheet.csv', text: matchCsv(match, true),
    check: (t, back, sent) => {
      assert.ok(back.startsWith('\uFEFFstart,end,code,note,Player,'), 'a byte-order mark first');
      assert.match(back, /,'=A1\+1,/, 'a formula made text');
      assert.match(back, /,"'@Low, deep"\r\n/, 'in a label too');
      assert.equal(back, sent);
    },
  },
  {
    format: 'Project', file: 'match.json', text: JSON.stringify(matchProject(match)),
    check: (t, back, sent) => {
      const [got, want] = [JSON.parse(back), JSON.parse(sent)];
      for (const part of ['version', 'codes', 'labelGroups', 'events', 'drawings', 'loop', 'session']) {
        assert.deepEqual(got[part], want[part], part);
      }
    },
  },
];

test('a whole match goes through each format into a fresh store and comes back with nothing lost', async (t) => {
  for (const { format, file, text, check } of ROUND_TRIPS) {
    const { page } = await openPaused(suite, t);
    assert.equal(await importWork(page, file, text, 'replace'), `Imported ${file}: ${MATCH.events} events.`, format);
    assert.equal(await page.locator('#tagbar .tag').count(), MATCH.codes, format);
    check(t, (await exportWork(page, format)).text, text);
  }
});

const project = (page) => exportWork(page, 'Project').then(({ name, text }) => ({ name, text, value: JSON.parse(text) }));
const notes = (page) => eventRows(page).then((rows) => rows.map((row) => row.note));

async function editNote(page, row, text) {
  await page.fill(`#event-list li:nth-child(${row}) .ev-note`, text);
  await page.press(`#event-list li:nth-child(${row}) .ev-note`, 'Enter');
  await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).blur());
}

test('two analysts\' projects of one match merge by event id, the later change of each event kept', async (t) => {
  const EVENTS = [{ start: 5, end: 8, code: 'Goal', note: '' }, { start: 12, end: 15, code: 'Shot', note: '' }, { start: 20, end: 22, code: 'Save', note: '' }];
  const ours = (await openPaused(suite, t)).page;
  await importWork(ours, 'start.csv', tagsCsv(EVENTS), 'replace');
  const shared = await project(ours);
  assert.ok(shared.value.events.every((event) => /^[0-9a-f-]{36}$/.test(event.id) && event.created && event.changed), 'ids and times');

  const theirs = (await openPaused(suite, t)).page;
  await importWork(theirs, shared.name, shared.text, 'replace');
  assert.deepEqual((await project(theirs)).value.events, shared.value.events, 'the same ids in the other store');
  await editNote(theirs, 1, 'their note');
  await pauseAt(theirs, 30);
  await pressKey(theirs, '1');
  const sent = await project(theirs);

  await editNote(ours, 2, 'our note');
  assert.equal(await importWork(ours, sent.name, sent.text), `Imported ${sent.name}: 1 event added, 1 updated.`);
  assert.deepEqual(await notes(ours), ['their note', 'our note', '', '']);
  assert.equal(await importWork(ours, sent.name, sent.text), `Imported ${sent.name}: 0 events added.`, 'the same file again');
  // A file without ids: the events held already are skipped.
  assert.equal(await importWork(ours, 'start.csv', tagsCsv(EVENTS.slice(2))), 'Imported start.csv: 0 events added.');
  const merged = (await project(ours)).value.events;
  assert.equal(new Set(merged.map((event) => event.id)).size, 4);

  // A project from before events had ids gets the same ids each time it is read.
  const old = JSON.stringify({ format: 'orbalix-sports-project', version: 2, events: EVENTS });
  const fresh = (await openPaused(suite, t)).page;
  await importWork(fresh, 'old.json', old, 'replace');
  const once = (await project(fresh)).value.events;
  assert.equal(await importWork(fresh, 'old.json', old), 'Imported old.json: 0 events added.');
  assert.deepEqual(once.map((event) => event.id), shared.value.events.map((event) => event.id), 'as the CSV of the same events gave');
});

// The fixture is UTF-16 LE with a mark, a declaration and CRLF; the others are made from it.
const utf16 = readFileSync(path.join(fixtures, 'edit-list-utf16.xml'));
const text16 = utf16.subarray(2).toString('utf16le');
const swapped = Buffer.from(utf16);
swapped.swap16();
const EDIT_LISTS = [
  { name: 'UTF-16 LE, CRLF', bytes: utf16 },
  { name: 'UTF-16 BE, CRLF', bytes: swapped },
  { name: 'UTF-8 with a mark, CR, no declaration', bytes: Buffer.from('\uFEFF' + text16.replace(/^<\?xml[^>]*>\r\n/, '').replace(/\r\n/g, '\r')) },
  { name: 'UTF-8, LF', bytes: Buffer.from(text16.replace('UTF-16', 'UTF-8').replace(/\r\n/g, '\n')) },
];

test('an edit list from another tool is read in UTF-16 of either order or UTF-8, whatever its line ends', async (t) => {
  const { page } = await openPaused(suite, t);
  for (const { name, bytes } of EDIT_LISTS) {
    assert.equal(await importWork(page, 'spiel.xml', bytes, 'replace'), 'Imported spiel.xml: 2 events.', name);
    assert.deepEqual(await eventRows(page), [{ time: '00:12.5', code: 'Tor & Jubel', note: '' }, { time: '01:04.0', code: 'Ecke', note: 'kurz ausgeführt — ▶' }], name);
    const { value } = await project(page);
    assert.deepEqual(value.events.map((event) => [event.start, event.end, event.labels]),
      [[12.5, 20.25, [{ group: 'Spieler', text: 'Müller' }, { group: 'Zone <links>', text: 'Strafraum' }]], [64.042, 71, undefined]], name);
    assert.deepEqual(value.codes.map((code) => [code.name, code.colour]), [['Tor & Jubel', '#ff0000'], ['Ecke', '#0080ff']], name);
    assert.deepEqual(value.session, { startTime: '2026-03-14 19:45:00 +0100' }, name);
  }
});
