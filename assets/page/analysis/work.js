// The user's work on each source, kept in this browser under the source's
// identity: its parts (codes, events, loop, drawings) are saved and loaded together.
//
// Told on document, for the views:
// - `workload`, detail the source whose work is now open ({ kind, name, key })
//   or null: every part was loaded anew.
// - `workchange`, one for each part changed or loaded (an undo, a redo or an
//   import loads several, each told even where it came out the same),
//   detail { part, ...what changed }:
//   { part: 'events', added: [event], removed: [event] } (an edit is one of each),
//   { part: 'codes', added: [code], removed: [code] } (likewise),
//   { part: 'loop', start, end } (either null where not set),
//   { part: 'drawings' }.
import { note, playingSource, v, videoOnStage } from '../core/stage.js';
import { recordStep } from '../core/history.js';

const WORK_FORMAT = 'orbalix-sports-work';
const WORK_VERSION = 1;
const WORK_STORE_PREFIX = 'orbalix-sports.work.';
const PROJECT_FORMAT = 'orbalix-sports-project';
const PROJECT_VERSION = 1;
// Names a project holds besides the parts.
const PROJECT_FIELDS = ['format', 'version', 'source'];

/**
 * A part of the work: save() gives its value, load(value) takes one (undefined:
 * the part's defaults), check(value) its first fault or null; merge(current,
 * incoming) the two values as one, and changes(before, after) what the views
 * are told of a load, where the part knows.
 * @typedef {{
 *   save: () => any,
 *   load: (value: any) => void,
 *   check: (value: any) => string | null,
 *   merge?: (current: any, incoming: any) => any,
 *   changes?: (before: any, after: any) => object
 * }} WorkPart
 */

/** @type {Map<string, WorkPart>} */
const workParts = new Map();
// The source whose work is open: { kind, name, key }, or null where no work
// can be kept (an embedded player, a file whose length is not yet known).
export let workSource = null;
// The saved parts of the open source, by name.
let savedParts = {};
let workLoading = false;
let storeFailed = false;

function storedWork(key) {
  try {
    const saved = JSON.parse(localStorage.getItem(WORK_STORE_PREFIX + key));
    if (saved?.format === WORK_FORMAT && saved.version === WORK_VERSION && saved.parts && typeof saved.parts === 'object') {
      return saved.parts;
    }
  } catch {
    // Unreadable work is no work: the source starts afresh.
  }
  return {};
}

// What a part is given to load: its saved value where that passes its check.
function loadPart(part, value) {
  part.load(value !== undefined && part.check(value) === null ? value : undefined);
}

// Registers a part of the work; it is loaded at once with the open source's.
export function addWorkPart(name, part) {
  if (PROJECT_FIELDS.includes(name)) {
    throw new Error('a work part cannot be named ' + name);
  }
  workParts.set(name, part);
  workLoading = true;
  try {
    loadPart(part, savedParts[name]);
  } finally {
    workLoading = false;
  }
}

function openWork(source) {
  workSource = source;
  savedParts = source ? storedWork(source.key) : {};
  workLoading = true;
  try {
    for (const [name, part] of workParts) {
      loadPart(part, savedParts[name]);
    }
  } finally {
    workLoading = false;
  }
  document.dispatchEvent(new CustomEvent('workload', { detail: source }));
}

function workValues() {
  const values = {};
  for (const [name, part] of workParts) {
    values[name] = part.save();
  }
  return values;
}

// All parts of the open source are saved at once.
function keepWork() {
  if (!workSource) {
    return;
  }
  // Parts this page does not know (from a newer page) are kept as they were.
  savedParts = { ...savedParts, ...workValues() };
  try {
    localStorage.setItem(WORK_STORE_PREFIX + workSource.key,
      JSON.stringify({ format: WORK_FORMAT, version: WORK_VERSION, source: workSource, parts: savedParts }));
    storeFailed = false;
  } catch (error) {
    if (!storeFailed) {
      note('The work could not be kept in this browser: ' + error.message);
    }
    storeFailed = true;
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

// A step of the undo history that acts only while the same source's work is
// open, so that undoing never carries one source's work into another's.
function recordWorkStep(step) {
  const key = workSource?.key;
  const here = () => workSource?.key === key;
  recordStep({
    undo: () => here() && step.undo(),
    redo: () => here() && step.redo()
  });
}

// Loads the given parts ({ name: value }, every value checked already) as one
// step that undo takes back, and saves them.
export function replaceWork(values) {
  const before = {};
  for (const name of Object.keys(values)) {
    before[name] = workParts.get(name).save();
  }
  const apply = (chosen) => {
    const changes = [];
    workLoading = true;
    try {
      for (const [name, value] of Object.entries(chosen)) {
        const part = workParts.get(name);
        const was = part.changes ? part.save() : undefined;
        part.load(value);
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
  apply(values);
  recordWorkStep({ undo: () => apply(before), redo: () => apply(values) });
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
        openWork({ kind: source.kind, name: source.name, key: source.key + ':' + v.duration.toFixed(2) });
      }
    }, { once: true });
  } else {
    openWork({ kind: source.kind, name: source.name, key: source.key });
  }
}
v.addEventListener('sourcechange', (event) => followSource(/** @type {CustomEvent} */ (event).detail));
followSource(playingSource());
