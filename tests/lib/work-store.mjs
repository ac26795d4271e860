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

function readRecord(key) {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('orbalix-sports');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const read = db.transaction('work').objectStore('work').get(key);
      read.onsuccess = () => {
        db.close();
        resolve(read.result ?? null);
      };
      read.onerror = () => reject(read.error);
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
