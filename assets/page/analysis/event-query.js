// Which events a list shows, without the page: the filter by codes, labels
// and a note's words, and the orders the list sorts by.
import { labelKey, labelName } from './label-model.js';

/**
 * codes: the code names shown (none: every code); labels: the labels an
 * event must have, one of each group chosen (labelKey); search: words its
 * note holds; sort: the list's order.
 * @typedef {{ codes: readonly string[], labels: readonly string[], search: string, sort: EventSort }} EventFilter
 * @typedef {'time' | 'code' | 'duration'} EventSort
 * @typedef {import('./event-model.js').EventIn} EventIn
 */

export const EVENT_SORTS = /** @type {const} */ (['time', 'code', 'duration']);

/** @type {EventFilter} */
export const NO_FILTER = Object.freeze({ codes: [], labels: [], search: '', sort: 'time' });

/** @param {EventFilter} filter */
export function filtersEvents(filter) {
  return filter.codes.length > 0 || filter.labels.length > 0 || filter.search.trim() !== '';
}

/**
 * The events the filter lets through, in the list's own order: a code
 * among those chosen, of every group with labels chosen one of them, and a
 * note holding the search, letter case aside.
 * @template {EventIn} E
 * @param {readonly E[]} list
 * @param {EventFilter} filter
 * @returns {readonly E[]}
 */
export function filterEvents(list, filter) {
  if (!filtersEvents(filter)) {
    return list;
  }
  const codes = new Set(filter.codes);
  const groups = new Map();
  for (const key of filter.labels) {
    const group = key.slice(0, key.indexOf('\n'));
    groups.set(group, [...(groups.get(group) ?? []), key]);
  }
  const search = filter.search.trim().toLowerCase();
  return list.filter((event) => {
    if (codes.size && !codes.has(event.code)) {
      return false;
    }
    if (search && !event.note.toLowerCase().includes(search)) {
      return false;
    }
    const has = new Set((event.labels ?? []).map(labelKey));
    return [...groups.values()].every((keys) => keys.some((key) => has.has(key)));
  });
}

/**
 * The events in a list's order: by time (as kept), by code in the code
 * window's order (codes it lacks after, by name), or longest first; each
 * then by time.
 * @template {EventIn} E
 * @param {readonly E[]} list kept by time
 * @param {EventSort} sort
 * @param {readonly string[]} codeOrder
 * @returns {readonly E[]}
 */
export function sortEvents(list, sort, codeOrder) {
  if (sort === 'time') {
    return list;
  }
  const rank = new Map(codeOrder.map((name, i) => [name, i]));
  const at = list.map((event, i) => ({ event, i }));
  const byCode = (a, b) => (rank.get(a.event.code) ?? codeOrder.length) - (rank.get(b.event.code) ?? codeOrder.length)
    || (rank.has(a.event.code) ? 0 : a.event.code.localeCompare(b.event.code));
  const byLength = (a, b) => (b.event.end - b.event.start) - (a.event.end - a.event.start);
  return at.sort((a, b) => (sort === 'code' ? byCode(a, b) : byLength(a, b)) || a.i - b.i).map(({ event }) => event);
}

/**
 * What the list says it shows: "All codes", "Goal only" or "Goal, Shot",
 * then the labels and the search.
 * @param {EventFilter} filter
 */
export function filterSummary(filter) {
  const codes = filter.codes.length === 0 ? 'All codes' : filter.codes.length === 1 ? filter.codes[0] + ' only' : filter.codes.join(', ');
  const labels = filter.labels.map((key) => labelName({ group: key.slice(0, key.indexOf('\n')), text: key.slice(key.indexOf('\n') + 1) }));
  const search = filter.search.trim();
  return [codes, ...(labels.length ? [labels.join(', ')] : []), ...(search ? ['“' + search + '”'] : [])].join(' · ');
}
