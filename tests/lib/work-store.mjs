// The work as this browser stores it: waiting for a source's work to be read,
// reading the stored record back, and failing the store's writes on purpose.

// Resolves once no source's work is still being read from the store.
export function workReady(page) {
  return page.waitForFunction(() => document.querySelector('#work-status')?.getAttribute('aria-busy') === 'false');
}

// The stored record of the source with that key, or null.
export function storedRecord(page, key) {
  return page.evaluate(readRecord, key);
}

// Resolves once the stored record of that source holds count events: saving
// waits for an idle moment, and a large record takes a while to be written.
export function eventsStored(page, key, count) {
  return page.evaluate(async ([read, key, count]) => {
    const readRecord = eval(`(${read})`);
    while ((await readRecord(key))?.parts.events?.length !== count) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
  }, [String(readRecord), key, count]);
}

// The record as the page wrote it, put together again from its pieces
// (stored by [key, part, piece id], in the order its layout lists them).
function readRecord(key) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('orbalix-sports');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const split = db.objectStoreNames.contains('pieces');
      const transaction = db.transaction(split ? ['work', 'pieces'] : ['work']);
      const read = transaction.objectStore('work').get(key);
      const range = IDBKeyRange.bound([key], [key, []]);
      const keys = split ? transaction.objectStore('pieces').getAllKeys(range) : null;
      const values = split ? transaction.objectStore('pieces').getAll(range) : null;
      transaction.oncomplete = () => {
        db.close();
        const head = read.result;
        if (!head?.layout) {
          resolve(head ?? null);
          return;
        }
        const found = new Map(keys.result.map((pieceKey, i) => [`${pieceKey[1]}/${pieceKey[2]}`, values.result[i]]));
        const { stamp, layout, ...fields } = head;
        const parts = Object.fromEntries(Object.entries(layout).map(([part, { list, ids }]) => {
          const pieces = ids.map((id) => found.get(`${part}/${id}`));
          return [part, list ? pieces.flat() : pieces[0]];
        }));
        resolve({ ...fields, parts });
      };
      transaction.onerror = () => reject(transaction.error);
    };
  });
}

// The work the page keeps in local storage, by name: an older page's place for it.
export function localWork(page) {
  return page.evaluate(() => Object.keys(localStorage).filter((name) => name.startsWith('orbalix-sports.work.')));
}

// An init script: every write to the store fails as a full disk does, until
// the page's window.storeFull is set to false.
export function storeIsFull() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function full(...args) {
    if (window.storeFull === false) return put.apply(this, args);
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
}

// The record an older page kept for a source, as local storage holds it.
export function workRecord(source, parts) {
  return { format: 'orbalix-sports-work', version: 1, source, parts };
}

export const DEMO_SOURCE = { kind: 'demo', name: 'MDN Flower CC0', key: 'demo' };

// Holds the store in a write of its own until the page's window.releaseStore()
// is called, so the page's saves queue behind it as behind a slow disk.
export function holdStore(page) {
  return page.evaluate(() => new Promise((held, failed) => {
    const open = indexedDB.open('orbalix-sports');
    open.onerror = () => failed(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction('work', 'readwrite').objectStore('work');
      let holding = true;
      window.releaseStore = () => { holding = false; };
      const again = () => { if (holding) store.get('').onsuccess = again; else db.close(); };
      again();
      held();
    };
  }));
}
