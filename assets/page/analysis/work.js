// The user's work on each source, kept in this browser under the source's
// identity: its parts (codes, events, loop, drawings) are saved and loaded together.
//
// Told on document, for the views:
// - `workload`, detail the source whose work is now open ({ kind, name, key })
//   or null (none yet, or while it is read from the store): every part was loaded anew.
// - `workchange`, one for each part changed or loaded (an undo, a redo or an
//   import loads several, each told even where it came out the same),
//   detail { part, ...what changed }:
//   { part: 'events', added: [event], removed: [event] } (an edit is one of each),
//   { part: 'codes', added: [code], removed: [code] } (likewise),
//   { part: 'loop', start, end } (either null where not set),
//   { part: 'drawings' }.
import { note, playingSource, v, videoOnStage } from '../core/stage.js';
import { recordStep } from '../core/history.js';
import { copiesOf, fileFingerprint, recordParts, storeFault, workRecord } from './work-record.js';
import { keepLocally, listWork, moveWork, readWork, revisionOf, watchOtherTabs, writeWork } from './work-store.js';
// The strip, where the store's state is shown, is the drawer's.
import './drawer.js';

const PROJECT_FORMAT = 'orbalix-sports-project';
// 2: codes have a key and a mode; a version 1 project's get the digits and instant.
// 3: events have an id, labels and times; an older project's get them as they load.
const PROJECT_VERSION = 3;
// Names a project holds besides the parts.
const PROJECT_FIELDS = ['format', 'version', 'source'];

/**
 * A part of the work: save() gives its value, load(value) takes one (undefined:
 * the part's defaults), check(value) its first fault or null; merge(current,
 * incoming) the two values as one, and changes(before, after) what the views
 * are told of a load, where the part knows; snapshot() and restore(snapshot),
 * where a part has them, keep its state for undo as it is (events with their
 * identities) rather than as saved.
 * @typedef {{
 *   save: () => any,
 *   load: (value: any) => void,
 *   check: (value: any) => string | null,
 *   merge?: (current: any, incoming: any) => any,
 *   changes?: (before: any, after: any) => object,
 *   salvage?: (value: any) => { value: any, setAside: any[] },
 *   snapshot?: () => any,
 *   restore?: (snapshot: any) => void
 * }} WorkPart
 */

/** @type {Map<string, WorkPart>} */
const workParts = new Map();
// The source whose work is open: { kind, name, key }, or null where no work
// can be kept (an embedded player, a file whose length is not yet known) or
// while its work is read from the store.
export let workSource = null;
// The source whose work is being read, or null.
let awaitedSource = null;
// The saved parts of the open source, by name.
let savedParts = {};
let workLoading = false;
// Told apart each time a source's work is opened or arrives, so that an undo
// step of an earlier opening, whose events are gone, does nothing.
let workOpening = 0;
// Whether a change waits to be saved; saving follows the change's paint.
let keepPending = false;
// What the note said of the changes waiting to be saved, if anything.
let toldPending = null;
// Why the last save failed, or why the open work may not be saved; null while all is kept.
let storeTrouble = null;
// Why the open work may not be saved (its record could not be read), or null.
let openRefused = null;
// The revision of the stored record the open work was read from or last saved as.
let openRevision = 0;
// Each source's saves this page has under way, which a save at leaving counts past.
const savesUnderWay = new Map();
// Set once another tab saved this source's work over the one this page started from.
let overtaken = false;
const OVERTAKEN = 'This clip\'s work was changed in another tab, so the changes made here are not saved over it: '
  + 'save a project to keep them, or reload the page for the other tab\'s work.';

/** @typedef {import('./work-record.js').WorkSummary} WorkSummary */
/** @typedef {import('./work-record.js').SourceFacts} SourceFacts */
// What is known of the open (or awaited) source for the list of saved work:
// its length, and a file's size and fingerprint once reckoned.
/** @type {SourceFacts} */
let openFacts = {};
// Asked whether a renamed copy's saved work is to be this file's: (the
// copy's summary, this source) => whether to attach it.
/** @type {(copy: WorkSummary, source: { kind: string, name: string, key: string }) => Promise<boolean>} */
let askToAttach = () => Promise.resolve(false);
let asking = false;

/** @param {typeof askToAttach} ask */
export function askBeforeAttaching(ask) {
  askToAttach = ask;
}

// Whether the open source's work is still being read: it cannot be changed yet.
export function workAwaited() {
  return awaitedSource !== null;
}

// In the strip until the next save succeeds, so that no later note hides it;
// busy while a source's work is read.
const workStatus = document.createElement('span');
workStatus.id = 'work-status';
workStatus.setAttribute('role', 'status');
workStatus.hidden = true;
document.getElementById('strip').append(workStatus);

function showWorkStatus() {
  const text = storeTrouble ?? (asking ? 'Saved work of this file under another name was found.' : awaitedSource ? 'Loading the work…' : '');
  if (workStatus.textContent !== text) {
    workStatus.textContent = text;
  }
  workStatus.hidden = !text;
  workStatus.title = text;
  workStatus.classList.toggle('trouble', storeTrouble !== null);
  workStatus.setAttribute('aria-busy', String(awaitedSource !== null));
}

// Saved items a part could not take are kept in the store under this name
// and the part's, so that no later save loses them.
const SET_ASIDE_PREFIX = 'set-aside:';

// What a part is given to load: its saved value where that passes its check;
// else what of it the part can take, the rest set aside and said.
function loadPart(name, part, value) {
  const fault = value === undefined ? null : part.check(value);
  if (fault === null) {
    part.load(value);
    return;
  }
  const { value: taken, setAside } = part.salvage ? part.salvage(value) : { value: undefined, setAside: [value] };
  part.load(taken);
  const key = SET_ASIDE_PREFIX + name;
  savedParts = { ...savedParts, [key]: [...(Array.isArray(savedParts[key]) ? savedParts[key] : []), ...setAside] };
  delete savedParts[name];
  keepWork();
  note('Some of the saved ' + name + ' could not be read (' + fault + '): '
    + (part.salvage && taken !== undefined ? setAside.length + ' set aside, the rest loaded.' : 'set aside.'));
}

// Registers a part of the work; it is loaded at once with the open source's.
export function addWorkPart(name, part) {
  if (PROJECT_FIELDS.includes(name)) {
    throw new Error('a work part cannot be named ' + name);
  }
  workParts.set(name, part);
  workLoading = true;
  try {
    loadPart(name, part, savedParts[name]);
  } finally {
    workLoading = false;
  }
}

function loadAll() {
  workLoading = true;
  try {
    for (const [name, part] of workParts) {
      loadPart(name, part, savedParts[name]);
    }
  } finally {
    workLoading = false;
  }
}

// Until the source's record is read, every part shows its defaults and
// nothing is saved, so that an empty work never takes a stored one's place;
// a record read for a source no longer chosen is let go.
/** @param {{ kind: string, name: string, key: string } | null} source @param {SourceFacts} [facts] @param {Blob} [file] */
function openWork(source, facts = {}, file = undefined) {
  keepNow();
  workOpening += 1;
  if (overtaken) {
    overtaken = false;
    storeTrouble = null;
  }
  const opening = workOpening;
  workSource = null;
  awaitedSource = source;
  savedParts = {};
  toldPending = null;
  asking = false;
  // Facts learnt later go into this opening's own, not a later source's.
  const known = { ...facts };
  openFacts = known;
  // A file's fingerprint is kept with its work, and tells a renamed copy.
  const fingerprint = file ? fileFingerprint(file).catch(() => null) : Promise.resolve(null);
  fingerprint.then((value) => {
    known.fingerprint = value;
  });
  // A record that could not be read is that source's trouble alone.
  if (openRefused) {
    storeTrouble = null;
    openRefused = null;
  }
  loadAll();
  showWorkStatus();
  document.dispatchEvent(new CustomEvent('workload', { detail: null }));
  if (!source) {
    return;
  }
  readWork(source.key).then(async (record) => {
    if (opening !== workOpening) {
      return;
    }
    openRevision = revisionOf(record);
    if (!record && file) {
      await offerCopy(source, opening, await fingerprint);
      return;
    }
    arrive(source, (record && recordParts(record)) ?? {}, null);
  }, (error) => {
    if (opening !== workOpening) {
      return;
    }
    arrive(source, {}, 'The saved work on this clip could not be read (' + storeFault(error)
      + '): nothing is kept until it can be, so it stays as it was.');
  });
}

// A file with no work of its own may be a renamed copy of one with some:
// the user is asked before that work becomes this file's.
async function offerCopy(source, opening, fingerprint) {
  const facts = { ...openFacts, fingerprint };
  let copy;
  try {
    [copy] = copiesOf(await listWork(), source.key, facts);
  } catch {
    copy = undefined;
  }
  if (opening !== workOpening) {
    return;
  }
  if (!copy) {
    arrive(source, {}, null);
    return;
  }
  asking = true;
  showWorkStatus();
  const attach = await askToAttach(copy, source);
  if (opening !== workOpening) {
    return;
  }
  asking = false;
  if (!attach) {
    arrive(source, {}, null);
    return;
  }
  try {
    const moved = await moveWork(copy.source.key, source, facts);
    if (opening !== workOpening) {
      return;
    }
    openRevision = revisionOf(moved);
    arrive(source, recordParts(moved) ?? {}, null);
    note('The saved work of ' + copy.source.name + ' is now this file\'s.');
  } catch (error) {
    if (opening !== workOpening) {
      return;
    }
    arrive(source, {}, null);
    note('The saved work of ' + copy.source.name + ' was not attached: ' + (error.name === 'WorkMoved' ? error.message : storeFault(error)) + '.');
  }
}

// refused: why this opening may not be saved, or null.
function arrive(source, parts, refused) {
  workOpening += 1;
  awaitedSource = null;
  workSource = source;
  savedParts = parts;
  openRefused = refused;
  if (refused) {
    storeTrouble = refused;
  }
  loadAll();
  showWorkStatus();
  document.dispatchEvent(new CustomEvent('workload', { detail: source }));
}

function workValues() {
  const values = {};
  for (const [name, part] of workParts) {
    values[name] = part.save();
  }
  return values;
}

// Longest a change waits to be saved while the page stays busy.
const KEEP_WAIT_MS = 500;

// All parts of the open source are saved at once, when the page is idle after
// what changed has been shown, so that saving a whole match never holds up a
// tag; a page about to go saves at once.
function keepWork() {
  if (!keepPending) {
    keepPending = true;
    if (typeof requestIdleCallback === 'function') {
      requestIdleCallback(() => keepNow(), { timeout: KEEP_WAIT_MS });
    } else {
      setTimeout(() => keepNow(), 0);
    }
  }
}
addEventListener('pagehide', () => keepNow(true));
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') {
    keepNow(true);
  }
});

// leaving: the page may go before a read of the store could answer.
function keepNow(leaving = false) {
  if (!keepPending) {
    return;
  }
  keepPending = false;
  const told = toldPending;
  toldPending = null;
  if (!workSource) {
    return;
  }
  if (openRefused || overtaken) {
    notKept(openRefused ?? OVERTAKEN, told);
    return;
  }
  // Parts this page does not know (from a newer page) are kept as they were.
  savedParts = { ...savedParts, ...workValues() };
  const source = workSource;
  // Insurance against a write cut short by the page going, not a second
  // store where the database refuses: that trouble is said as it is.
  const base = openRevision + (leaving ? savesUnderWay.get(source.key) ?? 0 : 0);
  if (leaving && !storeTrouble) {
    keepLocally(source.key, workRecord(source, savedParts), base);
  }
  savesUnderWay.set(source.key, (savesUnderWay.get(source.key) ?? 0) + 1);
  const settled = () => savesUnderWay.set(source.key, savesUnderWay.get(source.key) - 1);
  // Saves settle in the order they were made, so the last one decides what the strip says.
  writeWork(source.key, workRecord(source, savedParts), base, leaving, { ...openFacts }).then((revision) => {
    settled();
    if (workSource === source) {
      openRevision = Math.max(openRevision, revision);
    }
    if (storeTrouble && !openRefused && !overtaken) {
      storeTrouble = null;
      showWorkStatus();
    }
  }, (error) => {
    settled();
    if (error.name === 'WorkConflict') {
      overtaken = workSource === source;
      notKept(OVERTAKEN, told, 'changed in another tab');
      return;
    }
    notKept('Not kept in this browser: ' + storeFault(error)
      + '. Changes since the last save are on this page only: save a project to keep them.', told, storeFault(error));
  });
}

// Another tab saved a source's work: where this page has it open with nothing
// of its own waiting to be saved, it shows the other tab's at once; else its
// next save finds the store moved on and says so.
watchOtherTabs((key, revision) => {
  if (workSource?.key !== key || revision <= openRevision || overtaken || openRefused) {
    return;
  }
  if (keepPending) {
    // What this page has not saved yet would go over the other tab's.
    overtaken = true;
    notKept(OVERTAKEN, null);
    return;
  }
  const source = workSource;
  const opening = workOpening;
  readWork(key).then((record) => {
    if (opening !== workOpening || keepPending || revisionOf(record) <= openRevision) {
      return;
    }
    openRevision = revisionOf(record);
    arrive(source, recordParts(record) ?? {}, null);
  }, () => {
    // Unread now, the next save finds the newer record and says so.
  });
});

// The strip keeps saying it; the note says it of the change it told, or
// once where a change went untold.
function notKept(trouble, told, reason = null) {
  const first = storeTrouble === null;
  storeTrouble = trouble;
  showWorkStatus();
  if (told) {
    note('Not kept in this browser' + (reason ? ' (' + reason + ')' : '') + ': ' + told);
  } else if (first) {
    note(trouble);
  }
}

function announceChange(part, detail) {
  document.dispatchEvent(new CustomEvent('workchange', { detail: { ...detail, part } }));
}

/**
 * A part calls this after every change it makes itself: the work is saved,
 * and `workchange` tells the views which part changed and how.
 * @param {string} part
 * @param {object} [detail] what changed, as the comment at the top says
 */
export function workChanged(part, detail = {}) {
  if (workLoading) {
    return;
  }
  keepWork();
  announceChange(part, detail);
}

// Says what a change did; where saving it then fails, the note says it was not kept.
/** @param {string} text */
export function noteChange(text) {
  note(text);
  if (keepPending) {
    toldPending = text;
  }
}

// A step of the undo history that acts only while the same opening of the
// source's work lasts, so that undoing never carries one source's work into another's.
export function recordWorkStep(step) {
  const opening = workOpening;
  const here = () => workOpening === opening;
  recordStep({
    undo: () => here() && step.undo(),
    redo: () => here() && step.redo()
  });
}

// Loads the given parts ({ name: value }, every value checked already) as one
// step that undo takes back, and saves them.
export function replaceWork(values) {
  const keep = (name) => {
    const part = workParts.get(name);
    return part.snapshot ? part.snapshot() : part.save();
  };
  const before = {};
  for (const name of Object.keys(values)) {
    before[name] = keep(name);
  }
  // chosen: values to load, or with restoring, snapshots to put back.
  const apply = (chosen, restoring) => {
    const changes = [];
    workLoading = true;
    try {
      for (const [name, value] of Object.entries(chosen)) {
        const part = workParts.get(name);
        const was = part.changes ? part.save() : undefined;
        if (restoring && part.restore) {
          part.restore(value);
        } else {
          part.load(value);
        }
        changes.push([name, part.changes ? part.changes(was, part.save()) : {}]);
      }
    } finally {
      workLoading = false;
    }
    keepWork();
    for (const [name, detail] of changes) {
      announceChange(name, detail);
    }
  };
  apply(values, false);
  const after = {};
  for (const name of Object.keys(values)) {
    after[name] = keep(name);
  }
  recordWorkStep({ undo: () => apply(before, true), redo: () => apply(after, true) });
}

// The first fault among the given part values, as "name: fault", or null.
export function checkWork(values) {
  for (const [name, value] of Object.entries(values)) {
    const fault = value === undefined ? null : workParts.get(name).check(value);
    if (fault) {
      return name + ': ' + fault;
    }
  }
  return null;
}

// The whole work of the open source as a project file's value.
export function workProject() {
  return { format: PROJECT_FORMAT, version: PROJECT_VERSION, source: workSource, ...workValues() };
}

// The part values that taking in a project's value would load, merging or
// replacing; throws with the fault that keeps it out. Touches nothing.
export function projectWork(project, mode) {
  if (!project || typeof project !== 'object' || Array.isArray(project) || project.format !== PROJECT_FORMAT) {
    throw new Error('this is not a Sports Replay project');
  }
  if (!Number.isInteger(project.version) || project.version < 1 || project.version > PROJECT_VERSION) {
    throw new Error('project version ' + project.version + ' is not one this page reads');
  }
  const incoming = {};
  for (const name of workParts.keys()) {
    incoming[name] = project[name];
  }
  const fault = checkWork(incoming);
  if (fault) {
    throw new Error(fault);
  }
  if (mode === 'replace') {
    return incoming;
  }
  const values = {};
  for (const [name, part] of workParts) {
    if (incoming[name] !== undefined && part.merge) {
      values[name] = part.merge(part.save(), incoming[name]);
    }
  }
  const mergeFault = checkWork(values);
  if (mergeFault) {
    throw new Error(mergeFault);
  }
  return values;
}

// A file is known by its name, size and length: its work waits for the length.
function followSource(source) {
  if (source.kind === 'embed' || !videoOnStage()) {
    openWork(null);
  } else if (source.kind === 'file') {
    openWork(null);
    v.addEventListener('loadedmetadata', () => {
      if (playingSource() === source) {
        openWork({ kind: source.kind, name: source.name, key: source.key + ':' + v.duration.toFixed(2) },
          { length: v.duration, size: source.size }, source.file);
      }
    }, { once: true });
  } else {
    const length = () => (Number.isFinite(v.duration) ? v.duration : null);
    openWork({ kind: source.kind, name: source.name, key: source.key }, { length: length() });
    if (length() === null) {
      const known = openFacts;
      v.addEventListener('loadedmetadata', () => {
        known.length = length();
      }, { once: true });
    }
  }
}
v.addEventListener('sourcechange', (event) => followSource(/** @type {CustomEvent} */ (event).detail));
followSource(playingSource());
