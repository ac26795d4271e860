// How a source's work is stored in pieces: each part its own entry, and a
// part that is a list (the events) in runs of items, so that a change rewrites
// only the pieces it touched; the layout that rebuilds the parts from them.

// A list's run ends after an item whose id hashes to a multiple of this, so
// that an item added or taken away moves no other run's bounds.
const RUN_MEAN = 128;
// No run is longer, nor, for items with no id, any other length.
const RUN_MOST = 512;

/**
 * Where each part's pieces are: a list's runs in order, or the one piece of
 * any other value.
 * @typedef {Record<string, { list: boolean, ids: string[] }>} WorkLayout
 * A layout with the JSON of each piece, by which the next save knows what
 * it need not write again.
 * @typedef {Record<string, { list: boolean, ids: string[], texts: string[] }>} SplitMemo
 * @typedef {{ part: string, id: string, value: any }} WorkPiece
 */

// FNV-1a: cheap, and the same in every browser.
/** @param {string} text */
function hashOf(text) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i += 1) {
    hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193);
  }
  return hash >>> 0;
}

/**
 * The runs a list is stored in, as [start, end) index pairs.
 * @param {readonly any[]} list
 * @returns {[number, number][]}
 */
export function listRuns(list) {
  /** @type {[number, number][]} */
  const runs = [];
  let start = 0;
  for (let i = 0; i < list.length; i += 1) {
    const id = list[i]?.id;
    const length = i + 1 - start;
    const ends = typeof id === 'string' ? hashOf(id) % RUN_MEAN === 0 : length === RUN_MEAN;
    if (ends || length === RUN_MOST) {
      runs.push([start, i + 1]);
      start = i + 1;
    }
  }
  if (start < list.length || !list.length) {
    runs.push([start, list.length]);
  }
  return runs;
}

/**
 * The pieces of a record's parts, against what was stored last (its memo,
 * or null where that is not known: then every piece is written anew).
 * A piece the same as one stored keeps its id and is not written again.
 * newId(n) names the nth new piece of this save, uniquely.
 * @param {Record<string, any>} parts
 * @param {SplitMemo | null} stored
 * @param {(n: number) => string} newId
 * @returns {{ layout: WorkLayout, memo: SplitMemo, put: WorkPiece[], drop: { part: string, id: string }[] }}
 */
export function splitWork(parts, stored, newId) {
  /** @type {WorkLayout} */
  const layout = {};
  /** @type {SplitMemo} */
  const memo = {};
  const put = [];
  const drop = [];
  let made = 0;
  for (const [part, value] of Object.entries(parts)) {
    if (value === undefined) {
      continue;
    }
    const list = Array.isArray(value);
    const values = list ? listRuns(value).map(([start, end]) => value.slice(start, end)) : [value];
    // The stored pieces of this part by their text, each to be taken once.
    const before = new Map();
    const was = stored?.[part];
    was?.texts.forEach((text, i) => {
      before.set(text, [...(before.get(text) ?? []), was.ids[i]]);
    });
    const ids = [];
    const texts = [];
    for (const piece of values) {
      const text = JSON.stringify(piece);
      const same = before.get(text);
      let id = same?.shift();
      if (id === undefined) {
        id = newId(made);
        made += 1;
        put.push({ part, id, value: piece });
      }
      ids.push(id);
      texts.push(text);
    }
    for (const left of before.values()) {
      drop.push(...left.map((id) => ({ part, id })));
    }
    layout[part] = { list, ids };
    memo[part] = { list, ids, texts };
  }
  for (const [part, was] of Object.entries(stored ?? {})) {
    if (!memo[part]) {
      drop.push(...was.ids.map((id) => ({ part, id })));
    }
  }
  return { layout, memo, put, drop };
}

/**
 * The parts again from their layout and pieces (piece(part, id) gives one's
 * value, undefined where it is missing), with the memo of them; throws where
 * a piece is missing.
 * @param {WorkLayout} layout
 * @param {(part: string, id: string) => any} piece
 * @returns {{ parts: Record<string, any>, memo: SplitMemo }}
 */
export function joinWork(layout, piece) {
  const parts = {};
  /** @type {SplitMemo} */
  const memo = {};
  for (const [part, { list, ids }] of Object.entries(layout)) {
    const values = ids.map((id) => {
      const value = piece(part, id);
      if (value === undefined) {
        throw new Error('a piece of the saved ' + part + ' is missing');
      }
      return value;
    });
    // Taken now, before a part that loads the value can change it.
    memo[part] = { list, ids: [...ids], texts: values.map((value) => JSON.stringify(value)) };
    parts[part] = list ? values.flat() : values[0];
  }
  return { parts, memo };
}
