// A whole match made up for the round trips: 557 events with 611 labels in
// 12 groups and 44 codes, as an XML edit list in another tool's layout, the page's CSV and a project.

// The same match every run: a small linear congruential generator.
function numbers(seed) {
  let state = seed;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const GROUPS = [
  ['Player', Array.from({ length: 23 }, (_, i) => String(i + 1))],
  ['Zone', ['Left', 'Centre', 'Right']],
  ['Outcome', ['+', '−']],
  ['Half', ['1st', '2nd']],
  ['Foot', ['Left', 'Right', 'Head']],
  ['Phase', ['Build-up', 'Transition', 'Settled']],
  ['Pressure', ['High', 'Low', 'None']],
  ['Area', ['Box', 'Wing; flank', 'Half-space']],
  ['Set & piece <kind>', ['Corner', 'Free kick', 'Throw-in']],
  ['Tempo', ['Fast', 'Slow']],
  ['Rating', ['1', '2', '3', '4', '5']],
  ['Opponent "press"', ['=Mid block', '@Low, deep']],
];
const CODE_NAMES = ['Goal', 'Shot <on target>', 'Shot off target', 'Save', 'Pass & move', 'Cross, "early"', 'Turnover', 'Foul',
  'Corner', 'Free kick', 'Throw-in', 'Offside', 'Tackle', 'Interception', 'Clearance', 'Dribble', 'Header', 'Block',
  'Press', 'Counter', 'Build-up', 'Long ball', 'Through ball', 'Switch', 'Recovery', 'Duel won', 'Duel lost', 'Aerial',
  'Keeper distribution', 'Penalty', 'Yellow card', 'Red card', 'Substitution', 'Injury', 'VAR', 'Kick-off', 'Half-time',
  'Possession', 'Transition', 'Pressing trap', 'Overload', 'Rest defence', 'Set play', 'Highlight'];
export const MATCH = { events: 557, labels: 611, groups: GROUPS.length, codes: CODE_NAMES.length };

const hex = (n) => n.toString(16).padStart(2, '0');
const uuid = (random) => {
  const digits = Array.from({ length: 32 }, () => hex(Math.floor(random() * 16)).slice(1)).join('');
  return `${digits.slice(0, 8)}-${digits.slice(8, 12)}-4${digits.slice(13, 16)}-a${digits.slice(17, 20)}-${digits.slice(20)}`;
};
const NOTES = ['', '', '', '', 'far post, "unstoppable"', 'line one\nline two & <b>bold</b>', 'Müller — ▶', '=A1+1'];

// How many labels each event has: 40 none, 435 one, 70 two, 12 three.
const LABEL_COUNTS = [...Array(40).fill(0), ...Array(435).fill(1), ...Array(70).fill(2), ...Array(12).fill(3)];

/**
 * The match: codes with keys and modes, label groups, events by start with
 * ids, times and labels, drawings, and the session's start.
 */
export function matchFixture() {
  const random = numbers(557);
  const codes = CODE_NAMES.map((name, i) => ({
    name,
    // Colours of eight bits a channel, as the page keeps them.
    colour: '#' + hex((i * 53 + 17) % 256) + hex((i * 97 + 101) % 256) + hex((i * 29 + 7) % 256),
    lead: i % 5, lag: (i % 4) + 0.5,
    key: i < 10 ? 'Digit' + ((i + 1) % 10) : '',
    mode: i % 7 === 3 ? 'startstop' : 'instant',
  }));
  const labelGroups = GROUPS.map(([name, texts], g) => ({ name, labels: texts.map((text, i) => ({ text, key: g === 0 && i < 3 ? 'Key' + 'QWE'[i] : '' })) }));
  const counts = LABEL_COUNTS.map((count) => ({ count, order: random() })).sort((a, b) => a.order - b.order).map(({ count }) => count);
  const events = counts.map((count, i) => {
    const start = Math.round((i * 9.6 + random() * 5) * 1000) / 1000;
    // Distinct groups, each group having its turn so that all twelve are used.
    const groups = Array.from({ length: count }, (_, k) => GROUPS[(i + k * 5) % GROUPS.length]);
    const created = new Date(Date.UTC(2026, 4, 1, 15, 0, 0) + start * 1000).toISOString();
    return {
      id: uuid(random),
      start,
      end: Math.round((start + 1 + random() * 20) * 1000) / 1000,
      code: CODE_NAMES[Math.floor(random() * CODE_NAMES.length)],
      note: NOTES[i % NOTES.length],
      ...(count ? { labels: groups.map(([group, texts]) => ({ group, text: texts[Math.floor(random() * texts.length)] })) } : {}),
      created,
      changed: i % 3 ? created : new Date(Date.parse(created) + 60000).toISOString(),
    };
  });
  const drawings = { version: 2, hold: 4, pauses: false, drawings: [{ tool: 'line', colour: '#ff0', width: 8, time: 5, points: [[160, 90], [480, 90]] }] };
  return { codes, labelGroups, events, drawings, startTime: '2026-05-01T16:00:00.000+01:00' };
}

const xmlText = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// The edit list as another tool lays it out: tabs, CRLF, times as short as they go, no colours for unused codes.
export function matchXml({ codes, events, startTime }) {
  const lines = ['<?xml version="1.0" encoding="utf-8"?>', '<file>', '\t<SESSION_INFO>', `\t\t<start_time>${startTime}</start_time>`, '\t</SESSION_INFO>', '\t<ALL_INSTANCES>'];
  events.forEach((event, i) => {
    lines.push('\t\t<instance>', `\t\t\t<ID>${i + 1}</ID>`, `\t\t\t<start>${event.start}</start>`, `\t\t\t<end>${event.end}</end>`,
      `\t\t\t<code>${xmlText(event.code)}</code>`);
    for (const { group, text } of event.labels ?? []) {
      lines.push('\t\t\t<label>', `\t\t\t\t<group>${xmlText(group)}</group>`, `\t\t\t\t<text>${xmlText(text)}</text>`, '\t\t\t</label>');
    }
    if (event.note) lines.push(`\t\t\t<label><text>${xmlText(event.note)}</text></label>`);
    lines.push('\t\t</instance>');
  });
  lines.push('\t</ALL_INSTANCES>', '\t<ROWS>');
  for (const { name, colour } of codes) {
    const [r, g, b] = [1, 3, 5].map((at) => parseInt(colour.slice(at, at + 2), 16) * 257);
    lines.push('\t\t<row>', `\t\t\t<code>${xmlText(name)}</code>`, `\t\t\t<R>${r}</R>`, `\t\t\t<G>${g}</G>`, `\t\t\t<B>${b}</B>`, '\t\t</row>');
  }
  lines.push('\t</ROWS>', '</file>');
  return lines.join('\r\n') + '\r\n';
}

// The tag list as the page writes it, plain or for spreadsheets.
export function matchCsv({ events, labelGroups }, spreadsheet = false) {
  const groups = labelGroups.map((group) => group.name);
  const guard = (text) => (spreadsheet && /^'*[=+\-@\t\r]/.test(text) ? "'" + text : text);
  const field = (text) => (/[",\r\n]/.test(guard(text)) ? `"${guard(text).replace(/"/g, '""')}"` : guard(text));
  const cell = (event, group) => (event.labels ?? []).filter((label) => label.group === group).map(({ text }) => text.replace(/[\\;]/g, '\\$&')).join('; ');
  const rows = [['start', 'end', 'code', 'note', ...groups],
    ...events.map((event) => [event.start.toFixed(3), event.end.toFixed(3), event.code, event.note, ...groups.map((group) => cell(event, group))])];
  return (spreadsheet ? '\uFEFF' : '') + rows.map((row) => row.map(field).join(',')).join('\r\n') + '\r\n';
}

// The project as the page writes it, every part in it.
export function matchProject({ codes, labelGroups, events, drawings, startTime }) {
  return { format: 'orbalix-sports-project', version: 3, source: { kind: 'demo', name: 'MDN Flower CC0', key: 'demo' },
    codes, labelGroups, events, drawings, loop: { start: 10, end: 15.5 }, session: { startTime } };
}
