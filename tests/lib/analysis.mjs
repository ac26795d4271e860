// Gestures on the analysis drawer and the readings tests take of it: the
// event list, the timeline's marks, exports as downloads and imports as picks.
import { parse } from 'csv-parse/sync';
import { download, videoReady, pauseAt } from './gestures.mjs';
import { workReady } from './work-store.mjs';

export const CLIP_LENGTH = 40;

// Playwright's and Puppeteer's pages alike (downloads and file picks: Playwright).
export async function openDrawer(page) {
  const open = await page.evaluate(() => document.querySelector('#drawer-toggle').getAttribute('aria-expanded') === 'true');
  if (!open) await page.click('#drawer-toggle');
}

// Closes it again: the workspace gives the stage back its own size.
export async function closeDrawer(page) {
  const open = await page.evaluate(() => document.querySelector('#drawer-toggle').getAttribute('aria-expanded') === 'true');
  if (open) await page.click('#drawer-toggle');
}

// What the analyst works with, each to be in view and on top where it stands.
export const WORKSPACE = ['#stage', '#strip-clock', '#play', '#back', '#fwd', '#vol', '#speed', '#url', '#load', '#file', '#fs',
  '#split', '#drawer-toggle', '#timeline', '#tagbar .tag', '#play-all'];

// The selectors whose element is out of the window or under another at its
// centre, and the rows of the list wholly in view and on top.
export function covered(page, selectors) {
  return page.evaluate((list) => {
    const onTop = (element) => {
      const box = element.getBoundingClientRect();
      const [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
      const inWindow = box.width > 0 && box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth;
      const hit = inWindow ? document.elementFromPoint(x, y) : null;
      return hit !== null && (hit === element || element.contains(hit));
    };
    const listBox = document.querySelector('#event-list').getBoundingClientRect();
    const rows = [...document.querySelectorAll('#event-list li')].filter((row) => {
      const box = row.getBoundingClientRect();
      return box.top >= listBox.top && box.bottom <= listBox.bottom && onTop(row)
        && [...row.querySelectorAll('button, input, select')].every(onTop);
    });
    return { hidden: list.filter((selector) => !onTop(document.querySelector(selector))), rows: rows.length, scrolled: scrollY };
  }, selectors);
}

// Opens the page of a playerSuite paused at the start with the drawer open.
export async function openPaused(suite, t) {
  const player = await suite.open(t);
  await videoReady(player.page);
  await workReady(player.page);
  await pauseAt(player.page, 0);
  await openDrawer(player.page);
  return player;
}

// Gives the event in the list's row (counted from 1) another code, through its drop-down.
export async function chooseCode(page, row, code) {
  await page.click(`#event-list li:nth-child(${row}) .ev-code`);
  await page.selectOption(`#event-list li:nth-child(${row}) .ev-code-choice`, code);
}

// The rows of the event list as shown once the work is read: start text, code and note.
export async function eventRows(page) {
  await workReady(page);
  return page.$$eval('#event-list li', (rows) => rows.map((row) => ({
    time: row.querySelector('.ev-time').textContent,
    code: row.querySelector('.ev-code').value,
    note: row.querySelector('.ev-note').value,
  })));
}

// The timeline's marks as the user sees them: runs of one colour across the
// drawn marks, read off the canvas along the drawings' band (kind drawing)
// and the events' band (kind event), as fractions of its width, with their
// colour and the tip that hovering each shows. The ring in the text colour
// about each run is its outline, not a mark.
export function timelineMarks(page) {
  return page.evaluate(() => {
    const timeline = document.querySelector('#timeline');
    const canvas = document.querySelector('#timeline-marks');
    const bar = timeline.getBoundingClientRect();
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const ink = getComputedStyle(timeline).color;
    const marks = [];
    for (const [kind, y] of [['drawing', 2], ['event', box.height / 2 + 1]]) {
      const row = Math.floor(y * scale) * canvas.width * 4;
      let run = null;
      for (let x = 0; x <= canvas.width; x++) {
        const at = row + x * 4;
        let colour = x < canvas.width && pixels[at + 3] === 255 ? `rgb(${pixels[at]}, ${pixels[at + 1]}, ${pixels[at + 2]})` : null;
        if (colour === ink) colour = null;
        if (run && run.colour !== colour) {
          marks.push({ kind, y, from: run.from, to: x, colour: run.colour });
          run = null;
        }
        if (colour && !run) run = { from: x, colour };
      }
    }
    const tip = document.querySelector('#timeline-tip');
    return marks.map(({ kind, y, from, to, colour }) => {
      const clientX = box.left + (from + to) / 2 / scale;
      timeline.dispatchEvent(new PointerEvent('pointermove', { clientX, clientY: box.top + y, bubbles: true }));
      return { kind, from: (box.left + from / scale - bar.left) / bar.width, to: (box.left + to / scale - bar.left) / bar.width,
        colour, tip: tip.hidden ? null : tip.textContent };
    }).sort((a, b) => a.from - b.from);
  });
}

// Saves the work in the format of the button labelled so (CSV, Project, XML).
export async function exportWork(page, label) {
  await openDrawer(page);
  const { name, bytes } = await download(page, () => page.click(`#exports button:text-is("${label}")`));
  return { name, text: bytes.toString('utf8') };
}

// What the video says of itself as it starts ("Playing …"), which a busy
// browser may say after the test has moved on.
export const VIDEO_NOTE = /^(Playing .*\.|Loading .*…|.* is loaded, paused\.)$/;

// Resolves at the next write to the note, even of the same text, other than a VIDEO_NOTE.
function nextNote(page) {
  return page.evaluate((videoNote) => new Promise((resolve) => {
    const line = document.querySelector('#note');
    const ofTheVideo = new RegExp(videoNote);
    const watch = new MutationObserver(() => {
      if (ofTheVideo.test(line.textContent)) return;
      watch.disconnect();
      resolve(line.textContent);
    });
    watch.observe(line, { childList: true, characterData: true, subtree: true });
  }), VIDEO_NOTE.source);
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

// Label groups as an analyst sets them up, two with keys.
export const GROUPS = [
  { name: 'Zone', labels: [{ text: 'Left', key: 'KeyG' }, { text: 'Centre' }, { text: 'Right' }] },
  { name: 'Outcome', labels: [{ text: '+', key: 'KeyY' }, { text: '−', key: 'KeyM' }] },
];

// A project file of the default codes, the given label groups and events.
export function project(labelGroups, events = []) {
  return JSON.stringify({ format: 'orbalix-sports-project', version: 2, labelGroups, events });
}

// Keeps, in the page, every seek the page asks for (where to, and the time
// it was asked at) and every pause (where the video stood).
export function recordPlayback(page) {
  return page.evaluate(() => {
    const video = document.querySelector('#v');
    const time = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, 'currentTime');
    window.playback = [];
    Object.defineProperty(video, 'currentTime', {
      configurable: true,
      get() { return time.get.call(this); },
      set(to) {
        window.playback.push({ seek: to, from: time.get.call(this), rate: this.playbackRate });
        time.set.call(this, to);
      },
    });
    video.addEventListener('pause', () => window.playback.push({ pause: time.get.call(video) }));
  });
}
