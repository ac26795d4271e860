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
