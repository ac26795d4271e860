// What a code is, without the page: its limits, the defaults, and how a list
// of codes is checked, copied, merged and told apart from another.

/**
 * A code events are tagged with: lead and lag are the seconds an event
 * reaches before and after the moment it is tagged.
 * @typedef {{ name: string, colour: string, lead: number, lag: number }} Code
 */

export const MAX_CODES = 9;
export const CODE_LEAD = 5;
export const CODE_LAG = 3;
// Longest lead or lag a code may have, in seconds.
export const MAX_CODE_REACH = 600;
export const MAX_NAME_LENGTH = 40;
export const DEFAULT_CODES = [
  { name: 'Goal', colour: '#e5484d' },
  { name: 'Shot', colour: '#f76b15' },
  { name: 'Save', colour: '#ffc53d' },
  { name: 'Pass', colour: '#46a758' },
  { name: 'Turnover', colour: '#12a594' },
  { name: 'Foul', colour: '#8e4ec6' },
  { name: 'Set piece', colour: '#3e63dd' },
  { name: 'Highlight', colour: '#d6409f' },
  { name: 'Note', colour: '#8b8d98' }
];
// Events whose code has been removed.
export const UNCODED_COLOUR = '#888888';
const COLOUR_PATTERN = /^#[0-9a-f]{6}$/i;

/** @returns {Code[]} */
export function defaultCodes() {
  return DEFAULT_CODES.map(({ name, colour }) => ({ name, colour, lead: CODE_LEAD, lag: CODE_LAG }));
}

function reachFault(value) {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 && value <= MAX_CODE_REACH
    ? null : 'seconds from 0 to ' + MAX_CODE_REACH;
}

/**
 * The first fault of a list of codes, or null.
 * @param {unknown} value
 * @returns {string | null}
 */
export function checkCodes(value) {
  if (!Array.isArray(value)) {
    return 'a list of codes was expected';
  }
  if (value.length > MAX_CODES) {
    return 'at most ' + MAX_CODES + ' codes';
  }
  const names = new Set();
  for (const [i, code] of value.entries()) {
    const at = 'code ' + (i + 1) + ': ';
    if (!code || typeof code !== 'object') {
      return at + 'not a code';
    }
    if (typeof code.name !== 'string' || !code.name.trim() || code.name.length > MAX_NAME_LENGTH) {
      return at + 'a name of 1 to ' + MAX_NAME_LENGTH + ' characters was expected';
    }
    if (names.has(code.name)) {
      return at + code.name + ' is there twice';
    }
    names.add(code.name);
    if (typeof code.colour !== 'string' || !COLOUR_PATTERN.test(code.colour)) {
      return at + 'a colour like #12ab34 was expected';
    }
    const reach = reachFault(code.lead) ?? reachFault(code.lag);
    if (reach) {
      return at + 'lead and lag must be ' + reach;
    }
  }
  return null;
}

/**
 * @param {readonly Code[]} list
 * @returns {Code[]}
 */
export function copyCodes(list) {
  return list.map(({ name, colour, lead, lag }) => ({ name, colour, lead, lag }));
}

/**
 * Codes of the incoming list that are not here yet are added after ours.
 * @param {readonly Code[]} current
 * @param {readonly Code[]} incoming
 * @returns {Code[]}
 */
export function mergeCodes(current, incoming) {
  const names = new Set(current.map((code) => code.name));
  return [...current, ...incoming.filter((code) => !names.has(code.name))];
}

/**
 * The known codes and one more for each event code not known yet, coloured in
 * the defaults' order, so that every imported event has its code.
 * @param {readonly { code: string }[]} list
 * @param {readonly Code[]} known
 * @returns {Code[]}
 */
export function codesFor(list, known) {
  const names = new Set(known.map((code) => code.name));
  const added = [];
  for (const { code } of list) {
    if (!names.has(code)) {
      names.add(code);
      const colour = DEFAULT_CODES[(known.length + added.length) % DEFAULT_CODES.length].colour;
      added.push({ name: code, colour, lead: CODE_LEAD, lag: CODE_LAG });
    }
  }
  return [...copyCodes(known), ...added];
}

function sameCode(a, b) {
  return a.name === b.name && a.colour === b.colour && a.lead === b.lead && a.lag === b.lag;
}

/**
 * The codes one list has and the other not: a recoloured or retimed code is
 * one removed and one added. Names are unique, so no code is there twice.
 * @param {readonly Code[]} before
 * @param {readonly Code[]} after
 * @returns {{ added: Code[], removed: Code[] }}
 */
export function codeChanges(before, after) {
  return {
    added: after.filter((code) => !before.some((was) => sameCode(was, code))),
    removed: before.filter((was) => !after.some((code) => sameCode(was, code)))
  };
}
