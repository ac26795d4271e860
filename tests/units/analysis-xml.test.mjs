// The XML edit list, without a browser: an instance for each event with its
// labels, a colour row for every code the events use, and reading files back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { editList, eventsXml, withoutDeclaration, xmlFileText } from '../../assets/page/analysis/xml.js';

const CODES = [{ name: 'Goal', colour: '#e5484d', lead: 5, lag: 3 }, { name: 'Shot', colour: '#000000', lead: 5, lag: 3 }];
const event = (start, code, note = '') => ({ start, end: start + 1, code, note });
const START = '2026-05-01T15:00:00.000Z';
const all = (xml, tag) => [...xml.matchAll(new RegExp(`<${tag}>([^]*?)</${tag}>`, 'g'))].map((found) => found[1]);

test('each event is an instance, with a label only where it has a note', () => {
  const xml = eventsXml([event(1, 'Goal'), event(2.5, 'Shot', 'far & <wide>'), event(4, 'Goal', '\u0007')], CODES, START);
  const instances = all(xml, 'instance');
  assert.equal(instances.length, 3);
  assert.deepEqual(['ID', 'start', 'end', 'code'].map((tag) => all(instances[1], tag)[0]), ['2', '2.500', '3.500', 'Shot']);
  // A note of nothing XML can hold is no note either.
  assert.deepEqual(instances.map((one) => all(one, 'label')), [[], ['\n        <text>far &amp; &lt;wide&gt;</text>\n      '], []]);
  assert.ok(!xml.includes('<text></text>'));
});

test('every code in force and every code an event uses has a row with its colour in sixteen-bit channels', () => {
  const rows = all(eventsXml([event(1, 'Foul'), event(2, 'Goal'), event(3, 'Foul'), event(5, 'Old & gone')], CODES, START), 'row')
    .map((row) => [all(row, 'code')[0], ...['R', 'G', 'B'].map((c) => Number(all(row, c)[0]))]);
  assert.deepEqual(rows, [
    ['Goal', 58853, 18504, 19789],
    ['Shot', 0, 0, 0],
    // A removed code's events show in grey, #888888.
    ['Foul', 34952, 34952, 34952],
    ['Old &amp; gone', 34952, 34952, 34952],
  ]);
});

test('labels are written in their groups before the note, the session\'s start first', () => {
  const labels = [{ group: 'Zone', text: 'Left & <up>' }, { group: '', text: 'loose' }];
  const xml = eventsXml([{ ...event(1, 'Goal', 'far'), labels }], CODES, START);
  assert.match(xml, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<file>\n  <SESSION_INFO>\n    <start_time>2026-05-01T15:00:00.000Z<\/start_time>\n  <\/SESSION_INFO>\n  <ALL_INSTANCES>\n/);
  assert.deepEqual(all(all(xml, 'instance')[0], 'label').map((label) => label.replace(/\s+/g, '')),
    ['<group>Zone</group><text>Left&amp;&lt;up&gt;</text>', '<group></group><text>loose</text>', '<text>far</text>']);
});

const bytes = (...parts) => new Uint8Array(parts.flatMap((part) => (typeof part === 'string' ? [...Buffer.from(part, 'latin1')] : part)));
const utf16 = (text, order) => {
  const le = [...Buffer.from(text, 'utf16le')];
  return order === 'le' ? le : le.map((_, i) => le[i ^ 1]);
};

test('a file\'s bytes are read as UTF-8 or as UTF-16 of either order by its mark, line ends as LF', () => {
  const text = '<?xml version="1.0"?>\r\n<file>Müller ⚽\r</file>\n';
  const read = '<?xml version="1.0"?>\n<file>Müller ⚽\n</file>\n';
  for (const [given, why] of [
    [new Uint8Array(Buffer.from(text)), 'UTF-8'],
    [new Uint8Array([0xef, 0xbb, 0xbf, ...Buffer.from(text)]), 'UTF-8 with a mark'],
    [new Uint8Array([0xff, 0xfe, ...utf16(text, 'le')]), 'UTF-16 LE with a mark'],
    [new Uint8Array([0xfe, 0xff, ...utf16(text, 'be')]), 'UTF-16 BE with a mark'],
    [new Uint8Array(utf16(text, 'le')), 'UTF-16 LE told by its first character'],
  ]) {
    assert.equal(xmlFileText(given), read, why);
  }
  assert.equal(xmlFileText(bytes('<?xml version="1.0" encoding="ISO-8859-1"?><file>M', [0xfc], 'ller</file>')),
    '<?xml version="1.0" encoding="ISO-8859-1"?><file>Müller</file>', 'the encoding declared');
  assert.throws(() => xmlFileText(bytes('<file>M', [0xfc], 'ller</file>')), { message: 'the file is not UTF-8 text' });
  assert.throws(() => xmlFileText(bytes('<?xml version="1.0" encoding="x-klingon"?><file/>')), { message: 'the encoding x-klingon is not one this page reads' });
  assert.equal(withoutDeclaration('<?xml version="1.0" encoding="UTF-16"?>\n<file/>'), '\n<file/>');
  assert.equal(withoutDeclaration('<file/>'), '<file/>');
});

// Elements as the page's parser gives them: a leaf's text, or children.
const el = (name, ...content) => (typeof content[0] === 'string' || content.length === 0
  ? { name, text: content[0] ?? '', children: [] } : { name, text: '', children: content });
const instance = (id, start, end, code, ...more) => el('instance', el('ID', id), el('start', start), el('end', end), el('code', code), ...more);
const label = (text, group) => el('label', ...(group === undefined ? [] : [el('group', group)]), el('text', text));
const row = (code, r, g, b) => el('row', el('code', code), el('R', r), el('G', g), el('B', b));
const file = (instances, rows = [], session = [el('start_time', START)]) => el('file', el('SESSION_INFO', ...session), el('ALL_INSTANCES', ...instances), el('ROWS', ...rows));

test('an edit list\'s elements give its events, labels, note, colours and start', () => {
  const read = editList(file([
    instance('1', ' 1.5 ', '2.0004', ' Goal ', label('Left', 'Zone'), label('7', 'Player'), label('far post'), label('loose', ''), label('')),
    instance('2', '3', '4', 'Shot', el('free_text', 'from tool')),
    instance('3', '5', '6', 'Pass'),
  ], [row('Goal', '58853', '18504', '19789'), row('Pass', '65535', '0', '30000')]));
  assert.deepEqual(read, {
    events: [
      { ...event(1.5, 'Goal', 'far post'), end: 2, labels: [{ group: 'Zone', text: 'Left' }, { group: 'Player', text: '7' }, { group: '', text: 'loose' }] },
      event(3, 'Shot', 'from tool'),
      event(5, 'Pass'),
    ],
    rows: [{ name: 'Goal', colour: '#e5484d' }, { name: 'Pass', colour: '#ff0075' }],
    startTime: START,
  });
  assert.deepEqual(editList(el('file', el('ALL_INSTANCES'))), { events: [], rows: [], startTime: null }, 'no session, no rows');
});

test('a broken edit list is refused, naming the element at fault', () => {
  const good = instance('1', '1', '2', 'Goal');
  for (const [root, fault] of [
    [el('files', el('ALL_INSTANCES')), 'the outermost element must be <file>, not <files>'],
    [el('file', el('ROWS')), '<file>: no <ALL_INSTANCES>'],
    [el('file', el('ALL_INSTANCES'), el('ALL_INSTANCES')), '<file>: more than one <ALL_INSTANCES>'],
    [file([good, instance('7', 'soon', '2', 'Goal')]), 'instance 2 (ID 7): <start> is not a number of seconds: "soon"'],
    [file([instance('x', '1', '2', 'Goal')]), 'instance 1: <ID> is not a whole number: "x"'],
    [file([el('instance', el('start', '1'), el('end', '2'))]), 'instance 1: no <code>'],
    [file([el('instance', el('start', '1'), el('start', '1'), el('end', '2'), el('code', 'Goal'))]), 'instance 1: more than one <start>'],
    [file([instance('4', '3', '2', 'Goal')]), 'instance 1 (ID 4): end before start'],
    [file([instance('4', '1', '2', ' ')]), 'instance 1 (ID 4): no code'],
    [file([instance('4', '1', '2', 'Goal', el('label', el('group', 'Zone')))]), 'instance 1 (ID 4): <label>: no <text>'],
    [file([instance('4', '1', '2', 'Goal', label('Left', 'Zone'), label('Left', 'Zone'))]), 'instance 1 (ID 4): the label Zone: Left is there twice'],
    [file([good], [row('Goal', '1', '2', '65536')]), 'row 1 (Goal): <B> is not a whole number from 0 to 65535: "65536"'],
    [file([good], [el('row', el('code', 'Goal'), el('R', '1'), el('G', '2'))]), 'row 1 (Goal): no <B>'],
    [file([good], [row('Goal', '1', '2', '3'), row('Goal', '1', '2', '3')]), 'row 2: the code Goal has a row already'],
  ]) {
    assert.throws(() => editList(root), { message: fault }, fault);
  }
});
