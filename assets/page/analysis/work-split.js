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
 * A layout with the JSON of each piece, and a list's runs of items, by which
 * the next save knows what it need not write again.
 * @typedef {Record<string, { list: boolean, ids: string[], texts: string[], runs?: any[][] }>} SplitMemo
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

// Whether a run ends after an item, kept for frozen items, which cannot change.
/** @type {WeakMap<object, boolean>} */
const endsAfter = new WeakMap();

/** @param {any} item */
function endsRun(item) {
  const known = item !== null && typeof item === 'object' ? endsAfter.get(item) : undefined;
  if (known !== undefined) {
    return known;
  }
  const ends = typeof item?.id === 'string' && hashOf(item.id) % RUN_MEAN === 0;
  if (Object.isFrozen(item) && item !== null && typeof item === 'object') {
    endsAfter.set(item, ends);
  }
  return ends;
}

// A run of frozen items, each the very one a stored run holds, is that run:
// it is known unchanged without being written out as text.
/** @param {readonly any[]} run @param {readonly any[] | undefined} stored */
function sameRun(run, stored) {
  return stored !== undefined && stored.length === run.length
    && run.every((item, i) => item === stored[i] && item !== null && typeof item === 'object' && Object.isFrozen(item));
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
    const length = i + 1 - start;
    const ends = typeof list[i]?.id === 'string' ? endsRun(list[i]) : length === RUN_MEAN;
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
    const was = stored?.[part];
    // The stored pieces of this part, by their text and by a run's first item, each to be taken once.
    const byText = new Map();
    const byFirst = new Map();
    was?.texts.forEach((text, i) => {
      byText.set(text, [...(byText.get(text) ?? []), i]);
      const first = was.runs?.[i]?.[0];
      if (first !== undefined && !byFirst.has(first)) {
        byFirst.set(first, i);
      }
    });
    const taken = new Set();
    const ids = [];
    const texts = [];
    for (const piece of values) {
      let at = list ? byFirst.get(piece[0]) : undefined;
      let text;
      if (at !== undefined && !taken.has(at) && sameRun(piece, was.runs[at])) {
        text = was.texts[at];
      } else {
        text = JSON.stringify(piece);
        at = byText.get(text)?.find((i) => !taken.has(i));
      }
      let id;
      if (at === undefined) {
        id = newId(made);
        made += 1;
        put.push({ part, id, value: piece });
      } else {
        taken.add(at);
        id = was.ids[at];
      }
      ids.push(id);
      texts.push(text);
    }
    was?.ids.forEach((id, i) => {
      if (!taken.has(i)) {
        drop.push({ part, id });
      }
    });
    layout[part] = { list, ids };
    memo[part] = list ? { list, ids, texts, runs: values } : { list, ids, texts };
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
