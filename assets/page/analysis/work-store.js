// The work's home in this browser: one IndexedDB record per source, its
// parts stored in pieces (work-split.js) so that a save writes only what
// changed, with a summary of each for the list of saved work; the work an
// older page left in local storage moves in on first use.
import { LOCAL_WORK_PREFIX, localRecord, localWork, newestFirst, workSummary } from './work-record.js';
import { joinWork, splitWork } from './work-split.js';

/** @typedef {import('./work-record.js').WorkSummary} WorkSummary */
/** @typedef {import('./work-record.js').SourceFacts} SourceFacts */

const DB_NAME = 'orbalix-sports';
// 2: the summaries, so that listing the saved work reads none of the work itself.
// 3: the parts in pieces, so that a tag at 10,000 events writes a few of them.
const DB_VERSION = 3;
const WORK_STORE = 'work';
const SUMMARY_STORE = 'summaries';
// Keyed [source key, part, piece id]; the work store keeps each record's
// fields and the layout of its pieces.
const PIECE_STORE = 'pieces';
const ALL_STORES = [WORK_STORE, SUMMARY_STORE, PIECE_STORE];

/** @typedef {import('./work-split.js').SplitMemo} SplitMemo */

/** @param {string} key */
function piecesOf(key) {
  // An array key sorts after every string, so this holds all of the source's pieces.
  return IDBKeyRange.bound([key], [key, []]);
}

// This page's mark on what it stores: a record it wrote last is its own to
// write over even while its earlier saves are still settling.
const WRITER = globalThis.crypto?.randomUUID?.() ?? String(Math.random()).slice(2);
let writes = 0;

// What each source's stored pieces hold, as this page last read or wrote
// them, with the stamp of that write: a save trusts it only where the stored
// record has the same stamp, and else writes every piece anew.
/** @type {Map<string, { stamp: string, memo: SplitMemo }>} */
const memos = new Map();

/**
 * Puts a record in the transaction as its fields and pieces, against the
 * memo of what is stored (null: the source's pieces are all replaced).
 * @param {IDBTransaction} transaction
 * @param {string} key
 * @param {Record<string, any>} record
 * @param {SplitMemo | null} stored
 */
function putSplit(transaction, key, record, stored) {
  writes += 1;
  const stamp = WRITER + ':' + writes;
  const { parts, ...fields } = record;
  const { layout, memo, put, drop } = splitWork(parts ?? {}, stored, (n) => stamp + ':' + n);
  const pieces = transaction.objectStore(PIECE_STORE);
  if (stored) {
    for (const { part, id } of drop) {
      pieces.delete([key, part, id]);
    }
  } else {
    pieces.delete(piecesOf(key));
  }
  for (const { part, id, value } of put) {
    pieces.put(value, [key, part, id]);
  }
  transaction.objectStore(WORK_STORE).put({ ...fields, stamp, layout }, key);
  memos.set(key, { stamp, memo });
}

/**
 * Asks the transaction for a source's record, fields and pieces at once;
 * resolves with the record as it was written whole (undefined where there
 * is none), and learns the memo of its pieces.
 * @param {IDBTransaction} transaction
 * @param {string} key
 */
async function readSplit(transaction, key) {
  const range = piecesOf(key);
  const pieces = transaction.objectStore(PIECE_STORE);
  const [head, keys, values] = await Promise.all([answer(transaction.objectStore(WORK_STORE).get(key)),
    answer(pieces.getAllKeys(range)), answer(pieces.getAll(range))]);
  // A record from before the pieces, or moved in whole, is read as it is.
  if (!head?.layout) {
    return head;
  }
  const found = new Map(keys.map((pieceKey, i) => [pieceKey[1] + '\u0000' + pieceKey[2], values[i]]));
  const { parts, memo } = joinWork(head.layout, (part, id) => found.get(part + '\u0000' + id));
  const { stamp, layout, ...fields } = head;
  memos.set(key, { stamp, memo });
  return { ...fields, parts };
}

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
  const transaction = db.transaction(ALL_STORES, 'readwrite');
  const store = transaction.objectStore(WORK_STORE);
  const summaries = transaction.objectStore(SUMMARY_STORE);
  const added = [];
  for (const { name, key, record } of moving) {
    const there = store.getKey(key);
    there.onsuccess = () => {
      if (there.result === undefined) {
        putSplit(transaction, key, record, null);
        summaries.put(workSummary(key, record), key);
        added.push(name);
      }
    };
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
// records already there, from the second; from the third, each record
// there whole is put in pieces, in this same transaction.
/** @param {IDBDatabase} db @param {IDBTransaction} transaction */
function upgrade(db, transaction) {
  if (!db.objectStoreNames.contains(WORK_STORE)) {
    db.createObjectStore(WORK_STORE);
  }
  const summarise = !db.objectStoreNames.contains(SUMMARY_STORE);
  if (summarise) {
    db.createObjectStore(SUMMARY_STORE);
  }
  if (db.objectStoreNames.contains(PIECE_STORE)) {
    return;
  }
  db.createObjectStore(PIECE_STORE);
  const summaries = transaction.objectStore(SUMMARY_STORE);
  const reading = transaction.objectStore(WORK_STORE).openCursor();
  reading.onsuccess = () => {
    const cursor = reading.result;
    if (!cursor) {
      return;
    }
    const key = String(cursor.key);
    if (summarise) {
      summaries.put(workSummary(key, cursor.value), key);
    }
    const parts = cursor.value?.parts;
    if (!cursor.value?.layout && parts && typeof parts === 'object' && !Array.isArray(parts)) {
      putSplit(transaction, key, cursor.value, null);
    }
    cursor.continue();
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
  const stored = await readSplit(db.transaction([WORK_STORE, PIECE_STORE]), key);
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
  const transaction = db.transaction(ALL_STORES, 'readwrite');
  const store = transaction.objectStore(WORK_STORE);
  const summaries = transaction.objectStore(SUMMARY_STORE);
  const reading = store.get(key);
  const summary = summaries.get(key);
  reading.onsuccess = () => {
    // Another tab may have saved since: its record is not written over.
    if (revisionOf(reading.result) <= revisionOf(local)) {
      putSplit(transaction, key, local, null);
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

/**
 * Stores a source's record, in place of the one at revision base (or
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
  const transaction = db.transaction(ALL_STORES, 'readwrite');
  const store = transaction.objectStore(WORK_STORE);
  let conflict = false;
  // What put itself threw (a record the browser will not take): within an
  // event handler it would otherwise reach us only as an abort.
  let refused = null;
  let revision = base + 1;
  // stored: the record's fields as the store has them, where they were read.
  const write = (stored = undefined) => {
    const known = memos.get(key);
    const memo = stored?.layout && known?.stamp === stored.stamp ? known.memo : null;
    try {
      putSplit(transaction, key, { ...record, revision, writer: WRITER }, memo);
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
      write(stored);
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
  const transaction = db.transaction(ALL_STORES, 'readwrite');
  const store = transaction.objectStore(WORK_STORE);
  const summaries = transaction.objectStore(SUMMARY_STORE);
  let moved = null;
  let taken = false;
  // Written in the microtask after the last read answered, while the transaction is still active.
  const reading = Promise.all([answer(store.getKey(source.key)), readSplit(transaction, from)]).then(([there, record]) => {
    if (there !== undefined || record === undefined) {
      taken = there !== undefined;
      transaction.abort();
      return;
    }
    moved = { ...record, source, revision: revisionOf(record) + 1, writer: WRITER };
    putSplit(transaction, source.key, moved, null);
    store.delete(from);
    transaction.objectStore(PIECE_STORE).delete(piecesOf(from));
    memos.delete(from);
    summaries.delete(from);
    summaries.put(workSummary(source.key, moved, facts, Date.now()), source.key);
  });
  try {
    await Promise.all([finished(transaction), reading]);
  } catch (error) {
    throw taken || !moved ? Object.assign(new Error('the work is no longer there to move'), { name: 'WorkMoved' }) : error;
  }
  tellTabs(from, revisionOf(moved));
  tellTabs(source.key, revisionOf(moved));
  return moved;
}
