// What a playlist of moments is: its saved shape and check, its items made
// from events, reordered and merged, and the steps (title cards, ranges) a reel plays.
import { MAX_EVENTS, MAX_NOTE_LENGTH, toMillis } from './event-model.js';
import { clockTime } from '../core/time.js';

/**
 * An item: a range of the source (from an event, by id, or null), with an
 * optional title card (its text and seconds; '' for none) and a caption.
 * @typedef {{ id: string, event: string | null, code: string, start: number, end: number,
 *   title: string, card: number, note: string }} ReelItem
 * @typedef {{ id: string, name: string, items: ReelItem[] }} Playlist
 * @typedef {{ version: number, lists: Playlist[] }} Playlists
 * @typedef {{ kind: 'card', text: string, seconds: number, item: number }
 *   | { kind: 'range', start: number, end: number, caption: string, item: number }} ReelStep
 */

export const PLAYLISTS_VERSION = 1;
export const MAX_PLAYLISTS = 200;
export const MAX_ITEMS = MAX_EVENTS;
export const MAX_NAME_LENGTH = 200;
export const DEFAULT_CARD_SECONDS = 2;
export const MAX_CARD_SECONDS = 30;
const MIN_CARD_SECONDS = 0.5;
const MAX_ID_LENGTH = 64;

/** @returns {Playlists} */
export function noPlaylists() {
  return { version: PLAYLISTS_VERSION, lists: [] };
}

/**
 * @param {{ id: string, code: string, start: number, end: number, note: string }} event
 * @param {string} id the item's own
 * @returns {ReelItem}
 */
export function itemFromEvent(event, id) {
  return { id, event: event.id, code: event.code, start: event.start, end: event.end, title: '', card: DEFAULT_CARD_SECONDS, note: event.note };
}

/**
 * The items with the one at from moved to index to (clamped).
 * @template T
 * @param {readonly T[]} items
 * @param {number} from
 * @param {number} to
 * @returns {T[]}
 */
export function moveItem(items, from, to) {
  const list = items.slice();
  const [item] = list.splice(from, 1);
  list.splice(Math.max(0, Math.min(to, list.length)), 0, item);
  return list;
}

const isText = (value, max) => typeof value === 'string' && value.length <= max;
const isId = (value) => isText(value, MAX_ID_LENGTH) && value.length > 0;
const isTime = (value) => typeof value === 'number' && Number.isFinite(value) && value >= 0;

/** @param {any} item @returns {string | null} */
function itemFault(item) {
  if (!item || typeof item !== 'object' || Array.isArray(item)) {
    return 'not an item';
  }
  if (!isId(item.id) || !(item.event === null || isId(item.event))) {
    return 'no id of its own';
  }
  if (!isTime(item.start) || !isTime(item.end) || item.end <= item.start) {
    return 'no range with its end after its start';
  }
  if (!isText(item.code, MAX_NAME_LENGTH)) {
    return 'no code name';
  }
  if (!isText(item.title, MAX_NAME_LENGTH)) {
    return 'a title longer than ' + MAX_NAME_LENGTH + ' characters';
  }
  if (typeof item.card !== 'number' || !(item.card >= MIN_CARD_SECONDS && item.card <= MAX_CARD_SECONDS)) {
    return 'a title card not of ' + MIN_CARD_SECONDS + ' to ' + MAX_CARD_SECONDS + ' seconds';
  }
  if (!isText(item.note, MAX_NOTE_LENGTH)) {
    return 'a caption longer than ' + MAX_NOTE_LENGTH + ' characters';
  }
  return null;
}

/**
 * The first fault of saved or imported playlists, or null.
 * @param {any} value
 * @returns {string | null}
 */
export function checkPlaylists(value) {
  if (!value || typeof value !== 'object' || Array.isArray(value)) {
    return 'not a set of playlists';
  }
  if (value.version !== PLAYLISTS_VERSION) {
    return 'playlists of version ' + value.version + ' are not ones this page reads';
  }
  if (!Array.isArray(value.lists) || value.lists.length > MAX_PLAYLISTS) {
    return 'not a list of at most ' + MAX_PLAYLISTS + ' playlists';
  }
  const ids = new Set();
  for (const [i, list] of value.lists.entries()) {
    const where = 'playlist ' + (i + 1) + ': ';
    if (!list || typeof list !== 'object' || !isId(list.id) || ids.has(list.id)) {
      return where + 'no id of its own';
    }
    ids.add(list.id);
    if (!isText(list.name, MAX_NAME_LENGTH)) {
      return where + 'a name longer than ' + MAX_NAME_LENGTH + ' characters';
    }
    if (!Array.isArray(list.items) || list.items.length > MAX_ITEMS) {
      return where + 'not a list of at most ' + MAX_ITEMS + ' items';
    }
    const itemIds = new Set();
    for (const [j, item] of list.items.entries()) {
      const fault = itemFault(item) ?? (itemIds.has(item.id) ? 'no id of its own' : null);
      if (fault) {
        return where + 'item ' + (j + 1) + ': ' + fault;
      }
      itemIds.add(item.id);
    }
  }
  return null;
}

/**
 * Playlists from elsewhere are added; one known here by its id stays as it is here.
 * @param {Playlists} here
 * @param {Playlists} incoming
 * @returns {Playlists}
 */
export function mergePlaylists(here, incoming) {
  const known = new Set(here.lists.map((list) => list.id));
  return { version: PLAYLISTS_VERSION, lists: [...here.lists, ...incoming.lists.filter((list) => !known.has(list.id))] };
}

/**
 * What a reel plays, in order: each item's title card where it has one, then its range.
 * @param {Playlist} list
 * @returns {ReelStep[]}
 */
export function reelSteps(list) {
  /** @type {ReelStep[]} */
  const steps = [];
  list.items.forEach((item, i) => {
    if (item.title.trim()) {
      steps.push({ kind: 'card', text: item.title.trim(), seconds: item.card, item: i });
    }
    steps.push({ kind: 'range', start: item.start, end: item.end, caption: item.note.trim(), item: i });
  });
  return steps;
}

/**
 * The reel's running time in seconds, cards included.
 * @param {Playlist} list
 */
export function reelLength(list) {
  return toMillis(reelSteps(list).reduce((sum, step) => sum + (step.kind === 'card' ? step.seconds : step.end - step.start), 0));
}

/**
 * A name for a new playlist not yet taken: "Playlist 3", or the base given.
 * @param {readonly Playlist[]} lists
 * @param {string} base
 */
export function freshName(lists, base) {
  const taken = new Set(lists.map((list) => list.name));
  if (!taken.has(base)) {
    return base;
  }
  let n = 2;
  while (taken.has(base + ' ' + n)) {
    n += 1;
  }
  return base + ' ' + n;
}

/**
 * Where a decoded frame goes in the reel: its span cut to the range, moved to
 * the range's place (offset, seconds into the reel) and, at a speed other
 * than 1, held that much longer or shorter; null for a frame wholly outside.
 * @param {number} timestamp the frame's own time in the source
 * @param {number} duration
 * @param {{ start: number, end: number }} range
 * @param {number} offset
 * @param {number} [speed]
 * @returns {{ timestamp: number, duration: number } | null}
 */
export function framePlacement(timestamp, duration, range, offset, speed = 1) {
  const from = Math.max(timestamp, range.start);
  const to = Math.min(timestamp + duration, range.end);
  return to > from ? { timestamp: offset + (from - range.start) / speed, duration: (to - from) / speed } : null;
}

/**
 * The reel's file name: `reel-<source>-<playlist>.<ext>`, the playlist's
 * name made safe as the source's is (by fileBase).
 * @param {string} source
 * @param {string} playlist already safe
 * @param {string} extension
 */
export function reelName(source, playlist, extension) {
  return 'reel-' + source + '-' + playlist + '.' + extension;
}

/**
 * An item's own file name, as a clip of its range is named: `replay-<source>-MMSS-MMSS.<ext>`.
 * @param {string} source
 * @param {{ start: number, end: number }} range
 * @param {string} extension
 */
export function clipFileName(source, range, extension) {
  const stamp = (seconds) => clockTime(seconds).replace(':', '');
  return 'replay-' + source + '-' + stamp(range.start) + '-' + stamp(range.end) + '.' + extension;
}

/**
 * A caption broken into at most maxLines lines no wider than maxWidth, at
 * spaces where it can; a word wider than a line is cut, and what does not
 * fit ends the last line with "…". widthOf gives a text's width.
 * @param {string} text
 * @param {(text: string) => number} widthOf
 * @param {number} maxWidth
 * @param {number} [maxLines]
 * @returns {string[]}
 */
export function captionLines(text, widthOf, maxWidth, maxLines = 2) {
  const words = text.trim().split(/\s+/).filter(Boolean);
  const lines = [];
  let line = '';
  // The longest start of the word that fits on a line of its own.
  const cut = (word) => {
    let end = word.length;
    while (end > 1 && widthOf(word.slice(0, end)) > maxWidth) {
      end -= 1;
    }
    return end;
  };
  while (words.length) {
    const word = words[0];
    const tried = line ? line + ' ' + word : word;
    if (widthOf(tried) <= maxWidth) {
      line = tried;
      words.shift();
    } else if (line) {
      lines.push(line);
      line = '';
    } else {
      const end = cut(word);
      lines.push(word.slice(0, end));
      words[0] = word.slice(end);
    }
    if (lines.length === maxLines) {
      break;
    }
  }
  if (lines.length < maxLines && line) {
    lines.push(line);
    line = '';
  }
  if (words.length || line) {
    // What is left over: the last line ends with an ellipsis that fits.
    let last = lines.pop() ?? '';
    while (last && widthOf(last + '…') > maxWidth) {
      last = last.slice(0, -1).trimEnd();
    }
    lines.push(last + '…');
  }
  return lines;
}
