// The codes in force for the open source: up to 60, each on its own key, kept
// as a part of the work; what a code is lives in code-model.js.
import { addWorkPart } from './work.js';
import { UNCODED_COLOUR, checkCodes, codeChanges, copyCodes, defaultCodes } from './code-model.js';

/** @typedef {import('./code-model.js').Code} Code */

// Changed only here, by loading the work.
/** @type {readonly Code[]} */
export let codes = defaultCodes();

export function codeNamed(name) {
  return codes.find((code) => code.name === name) ?? null;
}

// Asked for every mark drawn: looked up in a map made once per set of codes.
/** @type {Map<string, string>} */
let colours = new Map();
/** @type {readonly Code[] | null} */
let coloursOf = null;

export function codeColour(name) {
  if (coloursOf !== codes) {
    colours = new Map(codes.map((code) => [code.name, code.colour]));
    coloursOf = codes;
  }
  return colours.get(name) ?? UNCODED_COLOUR;
}

addWorkPart('codes', {
  save: () => copyCodes(codes),
  load: (value) => {
    codes = value ? copyCodes(value) : defaultCodes();
  },
  check: checkCodes,
  // No merge of its own: an import brings codes in where it knows the events.
  changes: codeChanges
});
