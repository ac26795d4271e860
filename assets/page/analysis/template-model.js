// Code window templates without the page: the codes (keys, modes, colours,
// lead and lag) and the label groups as one file of their own, its check, and the two the page ships.
import { MAX_NAME_LENGTH, checkCodes, copyCodes } from './code-model.js';
import { checkLabelGroups, copyLabelGroups, labelKeys, labelName } from './label-model.js';

/**
 * @typedef {import('./code-model.js').Code} Code
 * @typedef {import('./label-model.js').LabelGroup} LabelGroup
 * @typedef {{ format: string, version: number, name: string, codes: Code[], labelGroups: LabelGroup[] }} Template
 */

export const TEMPLATE_FORMAT = 'orbalix-sports-code-window';
export const TEMPLATE_VERSION = 1;

/**
 * The first fault of a template file's value, or null.
 * @param {any} value
 * @returns {string | null}
 */
export function checkTemplate(value) {
  if (!value || typeof value !== 'object' || Array.isArray(value) || value.format !== TEMPLATE_FORMAT) {
    return 'this is not a Sports Replay code window template';
  }
  if (!Number.isInteger(value.version) || value.version < 1 || value.version > TEMPLATE_VERSION) {
    return 'template version ' + value.version + ' is not one this page reads';
  }
  if (typeof value.name !== 'string' || !value.name.trim() || value.name.length > MAX_NAME_LENGTH) {
    return 'a name of 1 to ' + MAX_NAME_LENGTH + ' characters was expected';
  }
  if (!Array.isArray(value.codes) || !value.codes.length) {
    return 'codes: at least one code was expected';
  }
  const codes = checkCodes(value.codes);
  if (codes) {
    return 'codes: ' + codes;
  }
  const groups = checkLabelGroups(value.labelGroups ?? []);
  if (groups) {
    return 'label groups: ' + groups;
  }
  for (const [key, label] of labelKeys(value.labelGroups ?? [])) {
    const code = value.codes.find((one) => one.key === key);
    if (code) {
      return 'label groups: the key ' + key + ' of ' + labelName(label) + ' tags ' + code.name + ' already';
    }
  }
  return null;
}

/**
 * A template of a code window, as its file holds it.
 * @param {string} name
 * @param {readonly Code[]} codes
 * @param {readonly LabelGroup[]} groups
 * @returns {Template}
 */
export function makeTemplate(name, codes, groups) {
  return { format: TEMPLATE_FORMAT, version: TEMPLATE_VERSION, name, codes: copyCodes(codes), labelGroups: copyLabelGroups(groups) };
}

/** @returns {Code} */
const code = (name, colour, key, lead, lag, mode = /** @type {import('./code-model.js').CodeMode} */ ('instant')) => ({ name, colour, lead, lag, key, mode });
const STARTSTOP = /** @type {import('./code-model.js').CodeMode} */ ('startstop');
const numbered = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => ({ text: String(from + i) }));
// Keys the player leaves free: the digits, F1 to F10 and G, Q, U, Y, Z.
const ZONES = (left, centre, right) => ({ name: 'Zone', labels: [{ text: left, key: 'F2' }, { text: centre, key: 'F3' }, { text: right, key: 'F4' }] });
const OUTCOME = { name: 'Outcome', labels: [{ text: '+', key: 'KeyY' }, { text: '−', key: 'KeyZ' }] };

/** @type {readonly Template[]} */
export const BUILT_IN_TEMPLATES = Object.freeze([
  makeTemplate('Football – team', [
    code('Goal', '#a00000', 'Digit1', 10, 5),
    code('Shot', '#ff3b00', 'Digit2', 6, 3),
    code('Save', '#ffff33', 'Digit3', 5, 3),
    code('Cross', '#2b9e5b', 'Digit4', 4, 3),
    code('Corner', '#155cda', 'Digit5', 3, 8),
    code('Free kick', '#b381bf', 'Digit6', 3, 8),
    code('Foul', '#542c5f', 'Digit7', 5, 3),
    code('Turnover', '#95455b', 'Digit8', 5, 3),
    code('Offside', '#cecef0', 'Digit9', 5, 2),
    code('Attack', '#00ffcc', 'KeyQ', 0, 0, STARTSTOP),
    code('Defence', '#99cc66', 'KeyU', 0, 0, STARTSTOP)
  ], [{ name: 'Player', labels: numbered(1, 23) }, ZONES('Left', 'Centre', 'Right'), OUTCOME]),
  makeTemplate('Basketball', [
    code('2 pts', '#a00000', 'Digit1', 6, 2),
    code('3 pts', '#ff3b00', 'Digit2', 6, 2),
    code('Free throw', '#ffff33', 'Digit3', 2, 2),
    code('Miss', '#cecef0', 'Digit4', 4, 2),
    code('Rebound', '#2b9e5b', 'Digit5', 3, 2),
    code('Assist', '#155cda', 'Digit6', 5, 2),
    code('Steal', '#b381bf', 'Digit7', 4, 2),
    code('Turnover', '#95455b', 'Digit8', 4, 2),
    code('Foul', '#542c5f', 'Digit9', 4, 2),
    code('Offence', '#00ffcc', 'KeyQ', 0, 0, STARTSTOP),
    code('Defence', '#99cc66', 'KeyU', 0, 0, STARTSTOP),
    code('Timeout', '#33cc99', 'KeyG', 2, 20)
  ], [{ name: 'Player', labels: numbered(4, 15) }, ZONES('Paint', 'Mid-range', 'Three'), OUTCOME])
]);
