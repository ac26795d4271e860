// What a code is, without the page: its limits, the defaults, and how a list
// of codes is checked, copied, merged and told apart from another.

/**
 * A code events are tagged with: lead and lag are the seconds an instant
 * event reaches before and after the moment it is tagged; key: the place of
 * the key that tags it (KeyboardEvent.code), or '' for its button alone;
 * mode: instant, or startstop (one press starts the event, the next ends it).
 * @typedef {{ name: string, colour: string, lead: number, lag: number, key: string, mode: CodeMode }} Code
 * @typedef {'instant' | 'startstop'} CodeMode
 */

export const MAX_CODES = 60;
export const CODE_MODES = /** @type {const} */ (['instant', 'startstop']);
// The keys a code may have: letters, digits and function keys, by their place.
export const HOTKEY_PATTERN = /^(Key[A-Z]|Digit[0-9]|F[1-9]|F1[0-2])$/;
// Function keys the browser keeps for itself whatever the page does.
const BROWSER_KEYS = new Map([['F11', 'the browser\'s full screen'], ['F12', 'the browser\'s developer tools']]);
export const CODE_LEAD = 5;
export const CODE_LAG = 3;
// Longest lead or lag a code may have, in seconds.
export const MAX_CODE_REACH = 600;
export const MAX_NAME_LENGTH = 40;
// Apart for the common colour-vision deficiencies too: with the grey of
// removed codes, no two within 15 (CIEDE2000) of each other as any of them sees them.
export const DEFAULT_CODES = [
  { name: 'Goal', colour: '#a00000' },
  { name: 'Shot', colour: '#ff3b00' },
  { name: 'Save', colour: '#ffff33' },
  { name: 'Pass', colour: '#2b9e5b' },
  { name: 'Turnover', colour: '#95455b' },
  { name: 'Foul', colour: '#542c5f' },
  { name: 'Set piece', colour: '#155cda' },
  { name: 'Highlight', colour: '#b381bf' },
  { name: 'Note', colour: '#cecef0' }
];
// Events whose code has been removed.
export const UNCODED_COLOUR = '#888888';
const COLOUR_PATTERN = /^#[0-9a-f]{6}$/i;

// The nine first codes' keys, the digit row's.
const digitKey = (i) => (i < 9 ? 'Digit' + (i + 1) : '');

/** @returns {Code[]} */
export function defaultCodes() {
  return DEFAULT_CODES.map(({ name, colour }, i) => ({ name, colour, lead: CODE_LEAD, lag: CODE_LAG, key: digitKey(i), mode: 'instant' }));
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
  const keys = new Map();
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
    // Codes saved before keys and modes were theirs have neither.
    if (code.key !== undefined && (typeof code.key !== 'string' || (code.key && !HOTKEY_PATTERN.test(code.key)))) {
      return at + 'a key like KeyQ, Digit1 or F2 was expected';
    }
    if (code.key && keys.has(code.key)) {
      return at + 'its key ' + code.key + ' tags ' + keys.get(code.key) + ' already';
    }
    if (code.key) {
      keys.set(code.key, code.name);
    }
    if (code.mode !== undefined && !CODE_MODES.includes(code.mode)) {
      return at + 'a mode of ' + CODE_MODES.join(' or ') + ' was expected';
    }
  }
  return null;
}

/**
 * A copy; codes saved before keys and modes were theirs get instant, and
 * the nine first the digit keys that no code has.
 * @param {readonly Partial<Code>[]} list
 * @returns {Code[]}
 */
export function copyCodes(list) {
  const taken = new Set(list.map(({ key }) => key).filter(Boolean));
  return list.map(({ name, colour, lead, lag, key, mode }, i) => ({
    name, colour, lead, lag,
    key: key ?? (taken.has(digitKey(i)) ? '' : digitKey(i)),
    mode: mode ?? 'instant'
  }));
}

/**
 * The codes with no key twice: a key an earlier code has goes to the first
 * digit no code has, else none, as codes from elsewhere may take ours.
 * @param {readonly Code[]} list
 * @returns {Code[]}
 */
export function keysApart(list) {
  const result = copyCodes(list);
  const seen = new Set();
  for (const code of result) {
    if (code.key && seen.has(code.key)) {
      code.key = Array.from({ length: 9 }, (_, i) => digitKey(i)).find((key) => !result.some((other) => other.key === key)) ?? '';
    }
    if (code.key) {
      seen.add(code.key);
    }
  }
  return result;
}

/**
 * Why a key may not tag the code at index i, or null. label: the key as the
 * user's layout prints it; use: what the player does with it, or null;
 * others: what other keys do already, by place ("adds Zone: Left"); i -1
 * asks for a key that tags no code (a label's).
 * @param {string} key
 * @param {string} label
 * @param {string | null} use
 * @param {readonly Code[]} list
 * @param {number} i
 * @param {ReadonlyMap<string, string>} [others]
 * @returns {string | null}
 */
export function hotkeyFault(key, label, use, list, i, others = new Map()) {
  if (!HOTKEY_PATTERN.test(key)) {
    return 'only a letter, a digit or F1 to F12 can ' + (i < 0 ? 'add a label' : 'tag a code');
  }
  if (BROWSER_KEYS.has(key)) {
    return label + ' is ' + BROWSER_KEYS.get(key);
  }
  if (use) {
    return label + ' is the player\'s key for "' + use + '"';
  }
  const other = list.findIndex((code, j) => j !== i && code.key === key);
  if (other >= 0) {
    return label + ' tags ' + list[other].name + ' already';
  }
  return others.has(key) ? label + ' ' + others.get(key) + ' already' : null;
}

// A colour for one more code: the first default colour the list has not
// taken, else the defaults again in turn.
function freeColour(list) {
  const free = DEFAULT_CODES.find(({ colour }) => !list.some((code) => code.colour === colour));
  return free ? free.colour : DEFAULT_CODES[list.length % DEFAULT_CODES.length].colour;
}

/**
 * The codes a list of events names: those known keep their settings, in the
 * known order, and the others follow in the order they first come, coloured.
 * @param {readonly { code: string }[]} list
 * @param {readonly Code[]} known
 * @returns {Code[]}
 */
export function namedCodes(list, known) {
  const names = new Set(list.map(({ code }) => code));
  const named = copyCodes(known.filter((code) => names.has(code.name)));
  for (const name of names) {
    if (!named.some((code) => code.name === name)) {
      named.push({ name, colour: freeColour(named), lead: CODE_LEAD, lag: CODE_LAG, key: 'Digit1', mode: 'instant' });
    }
  }
  return keysApart(named);
}

/**
 * The codes in force with a file's codes brought in, at most MAX_CODES. A
 * file's code that events use takes a free place, else the place of a code
 * here that no event uses (one the file lacks first, from the last); a
 * file's code no event uses takes only a free place. A code here keeps its
 * settings. room: the codes that gave way, each with the one that came;
 * left: the file's codes that found no place, in the file's order.
 * @param {readonly Code[]} current
 * @param {readonly Code[]} incoming
 * @param {ReadonlySet<string>} used names of the codes the events have
 * @returns {{ codes: Code[], room: { gone: string, came: string }[], left: string[] }}
 */
export function bringCodes(current, incoming, used) {
  const result = copyCodes(current);
  const coming = copyCodes(incoming.filter((code) => !current.some((here) => here.name === code.name)));
  const inFile = new Set(incoming.map((code) => code.name));
  const unused = [...result.keys()].filter((i) => !used.has(result[i].name)).reverse();
  const givers = [...unused.filter((i) => !inFile.has(result[i].name)), ...unused.filter((i) => inFile.has(result[i].name))];
  const room = [];
  const left = [];
  const place = (code, mayDisplace) => {
    if (result.length < MAX_CODES) {
      result.push(code);
    } else if (mayDisplace && givers.length) {
      const i = givers.shift();
      room.push({ gone: result[i].name, came: code.name });
      result[i] = code;
    } else {
      left.push(code.name);
    }
  };
  // Codes with events are placed first, so that they come before the others.
  coming.filter((code) => used.has(code.name)).forEach((code) => place(code, true));
  coming.filter((code) => !used.has(code.name)).forEach((code) => place(code, false));
  return { codes: keysApart(result), room, left: coming.map((code) => code.name).filter((name) => left.includes(name)) };
}

function sameCode(a, b) {
  return a.name === b.name && a.colour === b.colour && a.lead === b.lead && a.lag === b.lag && a.key === b.key && a.mode === b.mode;
}

/**
 * A press of a start/stop code at a time: with the code not running, it
 * starts there; running, it ends, and the event is the time between the two
 * presses (in order, for a seek back between them).
 * @param {ReadonlyMap<string, number>} running code names and the times they started
 * @param {string} name
 * @param {number} time
 * @returns {{ running: Map<string, number>, span: { start: number, end: number } | null }}
 */
export function pressStartStop(running, name, time) {
  const next = new Map(running);
  if (!next.has(name)) {
    next.set(name, time);
    return { running: next, span: null };
  }
  const started = next.get(name);
  next.delete(name);
  return { running: next, span: { start: Math.min(started, time), end: Math.max(started, time) } };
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
