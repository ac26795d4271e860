// The codes events are tagged with: up to nine, on keys 1 to 9, each with a
// name, a colour and the seconds an event reaches before and after the key.
import { addWorkPart } from './work.js';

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

function defaultCodes() {
  return DEFAULT_CODES.map(({ name, colour }) => ({ name, colour, lead: CODE_LEAD, lag: CODE_LAG }));
}

export let codes = defaultCodes();

export function codeNamed(name) {
  return codes.find((code) => code.name === name) ?? null;
}

export function codeColour(name) {
  return codeNamed(name)?.colour ?? UNCODED_COLOUR;
}

function reachFault(value) {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 && value <= MAX_CODE_REACH
    ? null : 'seconds from 0 to ' + MAX_CODE_REACH;
}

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

// Codes of the incoming list that are not here yet are added after ours.
function mergeCodes(current, incoming) {
  const names = new Set(current.map((code) => code.name));
  return [...current, ...incoming.filter((code) => !names.has(code.name))];
}

export function copyCodes(list) {
  return list.map(({ name, colour, lead, lag }) => ({ name, colour, lead, lag }));
}

addWorkPart('codes', {
  save: () => copyCodes(codes),
  load: (value) => {
    codes = value ? copyCodes(value) : defaultCodes();
  },
  check: checkCodes,
  merge: mergeCodes
});
