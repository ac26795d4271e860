// Gestures on the analysis drawer and the readings tests take of it: the
// event list, the timeline's marks, exports as downloads and imports as picks.
import { parse } from 'csv-parse/sync';
import { download, videoReady, pauseAt } from './gestures.mjs';

export const CLIP_LENGTH = 40;

// Playwright's and Puppeteer's pages alike (downloads and file picks: Playwright).
export async function openDrawer(page) {
  const open = await page.evaluate(() => document.querySelector('#drawer-toggle').getAttribute('aria-expanded') === 'true');
  if (!open) await page.click('#drawer-toggle');
}

// Opens the page of a playerSuite paused at the start with the drawer open.
export async function openPaused(suite, t) {
  const player = await suite.open(t);
  await videoReady(player.page);
  await pauseAt(player.page, 0);
  await openDrawer(player.page);
  return player;
}

// The rows of the event list as shown: start text, code and note.
export function eventRows(page) {
  return page.$$eval('#event-list li', (rows) => rows.map((row) => ({
    time: row.querySelector('.ev-time').textContent,
    code: row.querySelector('.ev-code').value,
    note: row.querySelector('.ev-note').value,
  })));
}

// The timeline's marks as fractions of its width, with their colour and tip.
export function timelineMarks(page) {
  return page.evaluate(() => {
    const bar = document.querySelector('#timeline').getBoundingClientRect();
    return [...document.querySelectorAll('#timeline-marks .mark')].map((mark) => {
      const box = mark.getBoundingClientRect();
      return { from: (box.left - bar.left) / bar.width, to: (box.right - bar.left) / bar.width,
        colour: getComputedStyle(mark).backgroundColor, tip: mark.dataset.tip };
    });
  });
}

// Saves the work in the format of the button labelled so (CSV, Project, XML).
export async function exportWork(page, label) {
  await openDrawer(page);
  const { name, bytes } = await download(page, () => page.click(`#exports button:text-is("${label}")`));
  return { name, text: bytes.toString('utf8') };
}

// Resolves at the next write to the note, even of the same text.
function nextNote(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const line = document.querySelector('#note');
    const watch = new MutationObserver(() => {
      watch.disconnect();
      resolve(line.textContent);
    });
    watch.observe(line, { childList: true, characterData: true, subtree: true });
  }));
}

// Picks a file of the given name and text for import in mode (merge or
// replace) and gives what the note then says; answer is the reply to the
// question a replace asks (true: go ahead).
export async function importWork(page, name, text, mode = 'merge', answer = true) {
  await openDrawer(page);
  await page.selectOption('#import-mode', mode);
  const told = nextNote(page);
  const reply = (dialog) => (answer ? dialog.accept() : dialog.dismiss());
  page.once('dialog', reply);
  await page.setInputFiles('#import-file', { name, mimeType: 'application/octet-stream', buffer: Buffer.from(text) });
  const said = await told;
  page.off('dialog', reply);
  return said;
}

// A CSV tag list of the given events ({ start, end, code, note }).
export function tagsCsv(events) {
  const field = (text) => (/[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text);
  return ['start,end,code,note', ...events.map((e) => [e.start.toFixed(3), e.end.toFixed(3), e.code, e.note].map(field).join(','))]
    .join('\r\n') + '\r\n';
}

// The header and events of a CSV tag list, read by a CSV library.
export function parseCsv(text) {
  const [header, ...rows] = parse(text, { bom: false, relax_column_count: false });
  return { header, events: rows.map(([start, end, code, note]) => ({ start: Number(start), end: Number(end), code, note })) };
}
