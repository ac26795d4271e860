// Tag lists as CSV, without a browser: the bytes written, what another CSV
// reader makes of them, the round trip, and the faults the reader names.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parse } from 'csv-parse/sync';
import { csvEvents, csvTime, eventsCsv } from '../../assets/page/analysis/csv.js';

const HEADER = 'start,end,code,note\r\n';
const event = (start, end, code = 'Goal', note = '') => ({ start, end, code, note });

test('the writer puts the header and one line per event, CRLF-ended, times to the millisecond', () => {
  assert.equal(eventsCsv([]), HEADER);
  assert.equal(eventsCsv([event(1, 2.5), event(3.25, 40, 'Set piece', 'far post')]),
    HEADER + '1.000,2.500,Goal,\r\n3.250,40.000,Set piece,far post\r\n');
});

const NOTES = [
  ['', 'nothing'],
  ['near post', 'plain text'],
  ['left, then right', 'a comma'],
  ['the "big" chance', 'double quotes'],
  ['"', 'a quote alone'],
  ['first\nsecond', 'a line feed'],
  ['first\r\nsecond\rthird', 'CRLF and CR'],
  ['  spaced  ', 'spaces kept'],
  ['Tor! ⚽ — Ünal', 'letters beyond ASCII'],
];

test('a note is quoted only where it must be, and another reader reads it back', () => {
  for (const [note, why] of NOTES) {
    const text = eventsCsv([event(1, 2, 'Goal', note)]);
    assert.equal(text.includes('"'), /[",\r\n]/.test(note), why);
    assert.deepEqual(parse(text), [['start', 'end', 'code', 'note'], ['1.000', '2.000', 'Goal', note]], why);
  }
});

test('what is written reads back as the same events', () => {
  const list = NOTES.map(([note], i) => event(i * 1.5, i * 1.5 + 0.125, i % 2 ? 'Shot' : 'Set piece', note));
  assert.deepEqual(csvEvents(eventsCsv(list)), list);
});

test('the reader takes a BOM, any line ending, blank lines, spaced header and times, no final line end', () => {
  const goal = [event(1.5, 2, 'Goal', '  n  ')];
  for (const [text, why] of [
    ['\uFEFFstart,end,code,note\r\n1.5,2,Goal,  n  \r\n', 'a BOM'],
    ['start,end,code,note\n1.5,2,Goal,  n  \n', 'LF'],
    ['start,end,code,note\r1.5,2,Goal,  n  \r', 'CR'],
    ['start,end,code,note\r\n1.5,2,Goal,  n  ', 'no final line end'],
    ['\r\nstart,end,code,note\r\n\r\n1.5,2,Goal,  n  \r\n\r\n', 'blank lines'],
    [' Start , END,Code,note\r\n 1.5 ,2.000, Goal ,  n  \r\n', 'spaces round the header, times and code'],
    ['start,end,code,note\r\n1.4999,2.0004,Goal,"  n  "\r\n', 'times to the millisecond, a quoted note'],
  ]) {
    assert.deepEqual(csvEvents(text), goal, why);
  }
  assert.deepEqual(csvEvents('start,end,code,note\r\n'), [], 'a header alone');
});

test('the reader names the first fault with its line', () => {
  const rows = (...lines) => HEADER + lines.join('\r\n') + '\r\n';
  for (const [text, fault] of [
    ['', 'line 1: the columns must be start,end,code,note, then label groups'],
    ['start,end,code\r\n1,2,Goal\r\n', 'line 1: the columns must be start,end,code,note, then label groups'],
    ['end,start,code,note\r\n', 'line 1: the columns must be start,end,code,note, then label groups'],
    ['start,end,code,note,Zone,\r\n', 'line 1: column 6 names no label group'],
    ['start,end,code,note,Zone,Player, Zone\r\n', 'line 1: the column Zone is there twice'],
    ['start,end,code,note,Zone\r\n1,2,Goal,\r\n', 'line 2: 5 columns expected, found 4'],
    ['start,end,code,note,Zone\r\n1,2,Goal,,Left;left;Left\r\n', 'line 2: the label Zone: Left is there twice'],
    [rows('1:60,2:00,Goal,'), 'line 2: start is not a time in seconds or MM:SS.mmm: "1:60"'],
    [rows('1:00:00,1:60:00,Goal,'), 'line 2: end is not a time in seconds or MM:SS.mmm: "1:60:00"'],
    [rows('1,2,Goal'), 'line 2: 4 columns expected, found 3'],
    [rows('1,2,Goal,,'), 'line 2: 4 columns expected, found 5'],
    [rows('1,2,Goal,', 'x,2,Goal,'), 'line 3: start is not a time in seconds or MM:SS.mmm: "x"'],
    [rows('1,-2,Goal,'), 'line 2: end is not a time in seconds or MM:SS.mmm: "-2"'],
    [rows('1,1e3,Goal,'), 'line 2: end is not a time in seconds or MM:SS.mmm: "1e3"'],
    [rows('1,,Goal,'), 'line 2: end is not a time in seconds or MM:SS.mmm: ""'],
    [rows('3,2.999,Goal,'), 'line 2: end before start'],
    [rows('1,2, ,'), 'line 2: no code'],
    [rows('1,2,' + 'x'.repeat(41) + ','), 'line 2: no code'],
    [rows('1,2,Goal,' + 'x'.repeat(2001)), 'line 2: the note must be text of at most 2000 characters'],
    [rows('1,2,Goal,the "big" one'), 'line 2: a quote inside an unquoted field'],
    [rows('1,2,Goal,"open', 'more'), 'line 2: a quoted field is not closed'],
    [rows('1,2,Goal,"two\nlines"', '3,2,Goal,'), 'line 4: end before start'],
    [rows('', '', '1,2,Goal'), 'line 4: 4 columns expected, found 3'],
  ]) {
    assert.throws(() => csvEvents(text), { message: fault }, JSON.stringify(text).slice(0, 80));
  }
});

test('times are read as seconds, MM:SS.mmm or HH:MM:SS.mmm', () => {
  for (const [text, seconds] of [['12', 12], ['12.5', 12.5], ['01:02.345', 62.345], ['75:00.5', 4500.5], ['1:2', 62],
    ['01:02:03.004', 3723.004], ['0:00:00', 0], ['1:2:3', 3723], ['', null], ['1:2:3:4', null], ['01:60', null], ['-1', null], ['1,5', null]]) {
    assert.equal(csvTime(text), seconds, JSON.stringify(text));
  }
  assert.deepEqual(csvEvents(HEADER + '00:01.500,0:00:02.25,Goal,\r\n'), [event(1.5, 2.25)]);
});

const labelled = (start, labels, note = '') => ({ ...event(start, start + 1, 'Goal', note), labels });
const LABELLED = [
  labelled(1, [{ group: 'Zone', text: 'Left' }, { group: 'Player', text: '7' }, { group: 'Player', text: '10' }]),
  labelled(2, [{ group: '', text: 'loose; "ball"' }, { group: 'Outcome', text: 'back\\slash' }]),
  event(3, 4),
];

test('labels go in a column per group, in the order of the groups in force, then as they come', () => {
  const text = eventsCsv(LABELLED, { groups: ['Outcome', 'Player', 'Unused'] });
  assert.deepEqual(parse(text), [
    ['start', 'end', 'code', 'note', 'Outcome', 'Player', 'Zone', 'label'],
    ['1.000', '2.000', 'Goal', '', '', '7; 10', 'Left', ''],
    ['2.000', '3.000', 'Goal', '', 'back\\\\slash', '', '', 'loose\\; "ball"'],
    ['3.000', '4.000', 'Goal', '', '', '', '', ''],
  ]);
  // A label's place among the event's others is its column's.
  const byColumn = (labels) => ['Outcome', 'Player', 'Zone', ''].flatMap((group) => labels.filter((label) => label.group === group));
  assert.deepEqual(csvEvents(text), LABELLED.map((e) => (e.labels ? { ...e, labels: byColumn(e.labels) } : e)), 'read back, every label in its group');
  assert.equal(eventsCsv([event(1, 2)], { groups: ['Zone'] }), HEADER + '1.000,2.000,Goal,\r\n', 'no labels, no columns');
});

test('for spreadsheets: a byte-order mark, and a quote before a cell a spreadsheet would take for a formula', () => {
  const risky = ['=SUM(A1)', '+1', '-2', '@cmd', '\tx', "'=already", 'safe = fine', "it's"];
  const list = risky.map((note, i) => ({ ...event(i, i + 1, i === 0 ? '=HYPERLINK("x")' : 'Goal', note), labels: [{ group: '@Zone', text: '-Left' }] }));
  const text = eventsCsv(list, { spreadsheet: true });
  assert.ok(text.startsWith('\uFEFFstart,end,code,note,\'@Zone\r\n'));
  assert.deepEqual(parse(text.slice(1)).slice(1).map((row) => row[3]),
    ["'=SUM(A1)", "'+1", "'-2", "'@cmd", "'\tx", "''=already", 'safe = fine', "it's"]);
  assert.equal(parse(text.slice(1))[1][2], '\'=HYPERLINK("x")');
  assert.deepEqual(csvEvents(text), list, 'read back as they were');
  assert.deepEqual(csvEvents(HEADER + '1,2,Goal,\'=x\r\n')[0].note, "'=x", 'a plain list keeps its quotes');
});
