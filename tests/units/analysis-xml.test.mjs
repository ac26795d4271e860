// The XML edit list, without a browser: an instance for each event, a label
// only where there is a note, and a colour row for every code the events use.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { eventsXml } from '../../assets/page/analysis/xml.js';

const CODES = [{ name: 'Goal', colour: '#e5484d', lead: 5, lag: 3 }, { name: 'Shot', colour: '#000000', lead: 5, lag: 3 }];
const event = (start, code, note = '') => ({ start, end: start + 1, code, note });
const all = (xml, tag) => [...xml.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, 'g'))].map((found) => found[1]);

test('each event is an instance, with a label only where it has a note', () => {
  const xml = eventsXml([event(1, 'Goal'), event(2.5, 'Shot', 'far & <wide>'), event(4, 'Goal', '\u0007')], CODES);
  const instances = all(xml, 'instance');
  assert.equal(instances.length, 3);
  assert.deepEqual(['ID', 'start', 'end', 'code'].map((tag) => all(instances[1], tag)[0]), ['2', '2.500', '3.500', 'Shot']);
  // A note of nothing XML can hold is no note either.
  assert.deepEqual(instances.map((one) => all(one, 'label')), [[], ['\n        <text>far &amp; &lt;wide&gt;</text>\n      '], []]);
  assert.ok(!xml.includes('<text></text>'));
});

test('every code in force and every code an event uses has a row with its colour in sixteen-bit channels', () => {
  const rows = all(eventsXml([event(1, 'Foul'), event(2, 'Goal'), event(3, 'Foul'), event(5, 'Old & gone')], CODES), 'row')
    .map((row) => [all(row, 'code')[0], ...['R', 'G', 'B'].map((c) => Number(all(row, c)[0]))]);
  assert.deepEqual(rows, [
    ['Goal', 58853, 18504, 19789],
    ['Shot', 0, 0, 0],
    // A removed code's events show in grey, #888888.
    ['Foul', 34952, 34952, 34952],
    ['Old &amp; gone', 34952, 34952, 34952],
  ]);
});
