// The record the work of one source is stored as, what of local storage an
// older page left can move to the database, and why a save failed, in words.
export const WORK_FORMAT = 'orbalix-sports-work';
export const WORK_VERSION = 1;
// Where an older page kept each source's work in local storage.
export const LOCAL_WORK_PREFIX = 'orbalix-sports.work.';

/**
 * @param {{ kind: string, name: string, key: string }} source
 * @param {object} parts
 */
export function workRecord(source, parts) {
  return { format: WORK_FORMAT, version: WORK_VERSION, source, parts };
}

// The parts of a stored record, or null where it is none this page reads.
export function recordParts(record) {
  if (record?.format === WORK_FORMAT && record.version === WORK_VERSION && record.parts
    && typeof record.parts === 'object' && !Array.isArray(record.parts)) {
    return record.parts;
  }
  return null;
}

// A record kept in local storage as text, or null where it is none this page reads.
/** @param {string | null} text */
export function localRecord(text) {
  try {
    const record = JSON.parse(text);
    return recordParts(record) ? record : null;
  } catch {
    return null;
  }
}

/**
 * The local-storage entries ([name, text]) that move to the database, each
 * with its source key; unreadable ones stay where they are, lost to no one.
 * @param {[string, string | null][]} entries
 * @returns {{ name: string, key: string, record: object }[]}
 */
export function localWork(entries) {
  const moving = [];
  for (const [name, text] of entries) {
    const record = name.startsWith(LOCAL_WORK_PREFIX) ? localRecord(text) : null;
    if (record) {
      moving.push({ name, key: name.slice(LOCAL_WORK_PREFIX.length), record });
    }
  }
  return moving;
}

// Why the browser did not store the work, as the note says it.
/** @param {any} error */
export function storeFault(error) {
  const name = error?.name;
  if (name === 'QuotaExceededError') {
    return 'the browser\'s storage for this page is full';
  }
  if (name === 'StoreUnavailable' || name === 'SecurityError' || name === 'InvalidStateError') {
    return 'the browser gives this page no storage here (a private window, or storage turned off)';
  }
  return 'the browser could not store it (' + (error?.message || name || String(error)) + ')';
}

/**
 * What the list of saved work tells of a source's: its name and kind, its
 * length, how many events and drawings, when it last changed (ms since
 * 1970, or null for work saved before that was kept), and for a local file
 * its size and fingerprint, by which a renamed copy is known.
 * @typedef {{ source: { kind: string, name: string, key: string }, length: number | null, events: number,
 *   drawings: number, changed: number | null, size?: number, fingerprint?: string | null }} WorkSummary
 * @typedef {{ length?: number | null, size?: number, fingerprint?: string | null }} SourceFacts
 */

// A file's key ends with its length, which work saved before the facts were kept tells that way.
function lengthInKey(key) {
  const match = /^file:.*:(\d+(?:\.\d+)?)$/.exec(key);
  return match ? Number(match[1]) : null;
}

/**
 * @param {string} key
 * @param {any} record
 * @param {SourceFacts} [facts]
 * @param {number | null} [changed]
 * @returns {WorkSummary}
 */
export function workSummary(key, record, facts = {}, changed = null) {
  const parts = recordParts(record) ?? {};
  const count = (value) => (Array.isArray(value) ? value.length : 0);
  const source = record?.source && typeof record.source.name === 'string' ? record.source : { kind: 'unknown', name: key, key };
  const summary = {
    source: { kind: source.kind, name: source.name, key },
    length: Number.isFinite(facts.length) ? facts.length : lengthInKey(key),
    events: count(parts.events),
    drawings: count(parts.drawings),
    changed
  };
  if (source.kind === 'file') {
    const size = /^file:.*:(\d+):\d+(?:\.\d+)?$/.exec(key);
    summary.size = Number.isInteger(facts.size) ? facts.size : size ? Number(size[1]) : undefined;
    summary.fingerprint = facts.fingerprint ?? null;
  }
  return summary;
}

/** @param {readonly WorkSummary[]} summaries */
export function newestFirst(summaries) {
  return [...summaries].sort((a, b) => (b.changed ?? -Infinity) - (a.changed ?? -Infinity)
    || a.source.name.localeCompare(b.source.name));
}

/**
 * The saved work, newest first, of other files that are this one under
 * another name: the same size and length (to the hundredth of a second the
 * key holds) and, where both are known, the same fingerprint.
 * @param {readonly WorkSummary[]} summaries
 * @param {string} key this file's key
 * @param {SourceFacts} facts this file's
 */
export function copiesOf(summaries, key, facts) {
  return newestFirst(summaries.filter((summary) => summary.source.kind === 'file' && summary.source.key !== key
    && summary.size === facts.size && summary.length !== null && Number.isFinite(facts.length)
    && summary.length.toFixed(2) === facts.length.toFixed(2)
    && (!summary.fingerprint || !facts.fingerprint || summary.fingerprint === facts.fingerprint)
    && summary.events + summary.drawings > 0));
}

// How much of each end of a file its fingerprint reads.
const FINGERPRINT_SPAN = 1 << 20;

/**
 * The SHA-256 of a file's first and last megabyte (the whole of a smaller
 * one), in hex, or null where the browser cannot reckon it.
 * @param {Blob} file
 * @returns {Promise<string | null>}
 */
export async function fileFingerprint(file) {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) {
    return null;
  }
  const ends = file.size <= 2 * FINGERPRINT_SPAN ? [file]
    : [file.slice(0, FINGERPRINT_SPAN), file.slice(file.size - FINGERPRINT_SPAN)];
  const bytes = await new Blob(ends).arrayBuffer();
  const digest = new Uint8Array(await subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}
