// The work's home in this browser: one IndexedDB record per source, read and
// written whole, with a summary of each for the list of saved work; the work
// an older page left in local storage moves in on first use.
import { LOCAL_WORK_PREFIX, localRecord, localWork, newestFirst, workSummary } from './work-record.js';

/** @typedef {import('./work-record.js').WorkSummary} WorkSummary */
/** @typedef {import('./work-record.js').SourceFacts} SourceFacts */

const DB_NAME = 'orbalix-sports';
// 2: the summaries, so that listing the saved work reads none of the work itself.
const DB_VERSION = 2;
const WORK_STORE = 'work';
const SUMMARY_STORE = 'summaries';

/** @type {Promise<IDBDatabase> | null} */
let opened = null;

/** @param {IDBRequest} request @returns {Promise<any>} */
function answer(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

/** @param {IDBTransaction} transaction @returns {Promise<void>} */
function finished(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error ?? new DOMException('The save was cut short.', 'AbortError'));
  });
}

function unavailable(message) {
  return Object.assign(new Error(message), { name: 'StoreUnavailable' });
}

// The entries of local storage, or none where the page may not read it.
function localEntries() {
  try {
    return Object.keys(localStorage).filter((name) => name.startsWith(LOCAL_WORK_PREFIX))
      .map((name) => /** @type {[string, string | null]} */ ([name, localStorage.getItem(name)]));
  } catch {
    return [];
  }
}

// A source's record as local storage holds it, or undefined.
function localCopy(key) {
  try {
    return localRecord(localStorage.getItem(LOCAL_WORK_PREFIX + key)) ?? undefined;
  } catch {
    return undefined;
  }
}

function forgetLocal(name) {
  try {
    localStorage.removeItem(name);
  } catch {
    // Left where it is, it is only read while the database has nothing for its source.
  }
}

// Each readable entry is added, never put: a record the database has already
// is newer than local storage's, which stays until that source's next save.
// An entry leaves local storage only once the database has it safely.
async function moveLocalWork(db) {
  const moving = localWork(localEntries());
  if (!moving.length) {
    return;
  }
  const transaction = db.transaction([WORK_STORE, SUMMARY_STORE], 'readwrite');
  const store = transaction.objectStore(WORK_STORE);
  const summaries = transaction.objectStore(SUMMARY_STORE);
  const added = [];
  for (const { name, key, record } of moving) {
    const request = store.add(record, key);
    request.onsuccess = () => {
      added.push(name);
      summaries.put(workSummary(key, record), key);
    };
    request.onerror = (event) => event.preventDefault();
  }
  try {
    await finished(transaction);
  } catch {
    // Not moved this time: local storage still holds it, and loading reads it there.
    return;
  }
  added.forEach(forgetLocal);
}

// The work store from the first version on; the summaries, made from the
// records already there, from the second.
/** @param {IDBDatabase} db @param {IDBTransaction} transaction */
function upgrade(db, transaction) {
  if (!db.objectStoreNames.contains(WORK_STORE)) {
    db.createObjectStore(WORK_STORE);
  }
  if (db.objectStoreNames.contains(SUMMARY_STORE)) {
    return;
  }
  const summaries = db.createObjectStore(SUMMARY_STORE);
  const reading = transaction.objectStore(WORK_STORE).openCursor();
  reading.onsuccess = () => {
    const cursor = reading.result;
    if (cursor) {
      summaries.put(workSummary(String(cursor.key), cursor.value), cursor.key);
      cursor.continue();
    }
  };
}

/** @returns {Promise<IDBDatabase>} */
function database() {
  if (!opened) {
    opened = new Promise((resolve, reject) => {
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        throw unavailable('no IndexedDB');
      }
      const request = indexedDB.open(DB_NAME, DB_VERSION);
      request.onupgradeneeded = () => upgrade(request.result, request.transaction);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error ?? unavailable('the database did not open'));
    }).then(async (db) => {
      // A newer page asking for the database gets it; this one opens it again when next it needs it.
      db.onversionchange = () => {
        db.close();
        opened = null;
      };
      await moveLocalWork(db);
      return db;
    });
  }
  return opened;
}

/**
 * The stored record of a source's work, or undefined where there is none;
 * rejects where the database holds it but cannot give it.
 * @param {string} key
 */
export async function readWork(key) {
  let db;
  try {
    db = await database();
  } catch {
    // No database here: what local storage holds still loads.
    return localCopy(key);
  }
  // Where the move found no room, the work is still in local storage; a page
  // that went away left its last change there too, newer than the database's
  // when its write did not finish in time.
  const stored = await answer(db.transaction(WORK_STORE).objectStore(WORK_STORE).get(key));
  const local = localCopy(key);
  // Of one revision, the page's own last word wins: a save still under way
  // when it went may have given the database an earlier state of it.
  const newer = local && (!stored || revisionOf(local) > revisionOf(stored)
    || (revisionOf(local) === revisionOf(stored) && revisionOf(local) > 0));
  if (!newer) {
    return stored;
  }
  await promoteLocal(db, key, local);
  return local;
}

// The local copy that loads goes into the database in place of its older
// record, so that the two agree again; where the database will not take it,
// local storage keeps it and it loads from there.
async function promoteLocal(db, key, local) {
  const transaction = db.transaction([WORK_STORE, SUMMARY_STORE], 'readwrite');
  const store = transaction.objectStore(WORK_STORE);
  const summaries = transaction.objectStore(SUMMARY_STORE);
  const reading = store.get(key);
  const summary = summaries.get(key);
  reading.onsuccess = () => {
    // Another tab may have saved since: its record is not written over.
    if (revisionOf(reading.result) <= revisionOf(local)) {
      store.put(local, key);
      // The facts of the file stay those the last save told.
      summary.onsuccess = () => summaries.put(workSummary(key, local, summary.result ?? {}, Date.now()), key);
    }
  };
  try {
    await finished(transaction);
  } catch {
    return;
  }
  forgetLocal(LOCAL_WORK_PREFIX + key);
}

/**
 * For a page going away: the record at revision base + 1 also in local
 * storage, which is written at once, in case the database's write is cut
 * short; too large for it, it is left to the database alone.
 * @param {string} key
 * @param {object} record
 * @param {number} base
 */
export function keepLocally(key, record, base) {
  try {
    localStorage.setItem(LOCAL_WORK_PREFIX + key, JSON.stringify({ ...record, revision: base + 1 }));
  } catch {
    // No room: the database's write is all there is.
  }
}

// The revision a stored record has reached; records from before revisions, 0.
/** @param {any} record */
export function revisionOf(record) {
  return Number.isInteger(record?.revision) ? record.revision : 0;
}

// This page's mark on what it stores: a record it wrote last is its own to
// write over even while its earlier saves are still settling.
const WRITER = globalThis.crypto?.randomUUID?.() ?? String(Math.random()).slice(2);

/**
 * Stores a source's record whole, in place of the one at revision base (or
 * one this page wrote since), and gives the revision it now has; another
 * tab's newer record is never written over: that rejects with a WorkConflict
 * and leaves the store as it is. A page going away (leaving) writes at once,
 * as it has no time to read first: it has heard of every other tab's save by
 * then, and base counts its own saves still under way.
 * The summary is written with it, of the facts given.
 * @param {string} key
 * @param {object} record
 * @param {number} base
 * @param {boolean} [leaving]
 * @param {SourceFacts} [facts]
 * @returns {Promise<number>}
 */
export async function writeWork(key, record, base, leaving = false, facts = {}) {
  const db = await database();
  const transaction = db.transaction([WORK_STORE, SUMMARY_STORE], 'readwrite');
  const store = transaction.objectStore(WORK_STORE);
  let conflict = false;
  // What put itself threw (a record the browser will not take): within an
  // event handler it would otherwise reach us only as an abort.
  let refused = null;
  let revision = base + 1;
  const write = () => {
    try {
      store.put({ ...record, revision, writer: WRITER }, key);
      transaction.objectStore(SUMMARY_STORE).put(workSummary(key, record, facts, Date.now()), key);
    } catch (error) {
      refused = error;
      transaction.abort();
      return;
    }
    // A page about to go away asks for the commit rather than wait for it.
    transaction.commit?.();
  };
  if (leaving) {
    write();
  } else {
    // Read and written in one transaction, which no other tab's can come between.
    const reading = store.get(key);
    reading.onsuccess = () => {
      const stored = reading.result;
      if (revisionOf(stored) !== base && stored?.writer !== WRITER) {
        conflict = true;
        transaction.abort();
        return;
      }
      revision = Math.max(base, revisionOf(stored)) + 1;
      write();
    };
  }
  try {
    await finished(transaction);
  } catch (error) {
    throw conflict ? Object.assign(new Error('changed in another tab'), { name: 'WorkConflict' }) : refused ?? error;
  }
  // Local storage's copy, where a move did not take it, is now the older.
  forgetLocal(LOCAL_WORK_PREFIX + key);
  tellTabs(key, revision);
  return revision;
}

// Other tabs of this page hear of each save, to show it where they have the same source open.
const tabs = typeof BroadcastChannel === 'function' ? new BroadcastChannel('orbalix-sports.work') : null;

/** @param {string} key @param {number} revision */
function tellTabs(key, revision) {
  tabs?.postMessage({ key, revision });
}

/** @param {(key: string, revision: number) => void} heard */
export function watchOtherTabs(heard) {
  tabs?.addEventListener('message', ({ data }) => {
    if (typeof data?.key === 'string' && Number.isInteger(data.revision)) {
      heard(data.key, data.revision);
    }
  });
}

/**
 * The summaries of all the saved work, newest first.
 * @returns {Promise<WorkSummary[]>}
 */
export async function listWork() {
  const db = await database();
  return newestFirst(await answer(db.transaction(SUMMARY_STORE).objectStore(SUMMARY_STORE).getAll()));
}

/**
 * Moves a source's stored work to another source's key (a renamed copy of
 * the same file), in one transaction, and gives the record as now stored;
 * rejects where the other key has work of its own, leaving both as they were.
 * @param {string} from
 * @param {{ kind: string, name: string, key: string }} source
 * @param {SourceFacts} facts
 */
export async function moveWork(from, source, facts) {
  const db = await database();
  const transaction = db.transaction([WORK_STORE, SUMMARY_STORE], 'readwrite');
  const store = transaction.objectStore(WORK_STORE);
  const summaries = transaction.objectStore(SUMMARY_STORE);
  let moved = null;
  let taken = false;
  const there = store.get(source.key);
  there.onsuccess = () => {
    if (there.result !== undefined) {
      taken = true;
      transaction.abort();
      return;
    }
    const reading = store.get(from);
    reading.onsuccess = () => {
      if (reading.result === undefined) {
        transaction.abort();
        return;
      }
      moved = { ...reading.result, source, revision: revisionOf(reading.result) + 1, writer: WRITER };
      store.put(moved, source.key);
      store.delete(from);
      summaries.delete(from);
      summaries.put(workSummary(source.key, moved, facts, Date.now()), source.key);
    };
  };
  try {
    await finished(transaction);
  } catch (error) {
    throw taken || !moved ? Object.assign(new Error('the work is no longer there to move'), { name: 'WorkMoved' }) : error;
  }
  tellTabs(from, revisionOf(moved));
  tellTabs(source.key, revisionOf(moved));
  return moved;
}
