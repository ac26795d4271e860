// The compared pair as the first source's work keeps it (pure): the second
// source, the view, the capture rates, the sync and the second's drawings,
// checked before it is taken.
import { drawnProblem } from './pair-drawn.js';

export const PAIR_VERSION = 1;
const LAYOUT_NAMES = ['side', 'stacked', 'overlay', 'wipe'];
const KINDS = ['address', 'file'];
const MAX_TEXT = 4096;
// Beyond these a capture rate or a time scale is no video's.
const MAX_CAPTURE_RATE = 100000;
const MAX_SCALE = 10000;

/**
 * @typedef {{ origin: number, scale: number }} SavedSide
 * @typedef {{
 *   version: number,
 *   second: { kind: 'address' | 'file', name: string, key: string },
 *   layout: 'side' | 'stacked' | 'overlay' | 'wipe',
 *   swapped: boolean,
 *   mirrored: { first: boolean, second: boolean },
 *   opacity: number,
 *   wipe: number,
 *   captureRates: { first: number | null, second: number | null },
 *   sync: { first: SavedSide, second: SavedSide } | null,
 *   drawings?: any[]
 * }} SavedPair
 * drawings: the second video's, at its own times (none where absent).
 */

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const fraction = (value) => typeof value === 'number' && value >= 0 && value <= 1;
const text = (value) => typeof value === 'string' && value.length > 0 && value.length <= MAX_TEXT;
const both = (value, each) => isObject(value) && each(value.first) && each(value.second);
const captureRate = (value) => value === null || (typeof value === 'number' && value > 0 && value <= MAX_CAPTURE_RATE);
const side = (value) => isObject(value) && Number.isFinite(value.origin) && typeof value.scale === 'number' && value.scale > 0 && value.scale <= MAX_SCALE;

// Where a clip by address is found again: the address its key was made of.
export function secondAddress(second) {
  return second.kind === 'address' ? second.key.slice('address:'.length) : null;
}

/**
 * The first fault of a saved pair, or null; null itself is no pair.
 * @param {any} value
 */
export function pairProblem(value) {
  if (value === null) {
    return null;
  }
  if (!isObject(value)) {
    return 'not a compared pair';
  }
  if (value.version !== PAIR_VERSION) {
    return 'a pair of version ' + value.version + ' is not one this page reads';
  }
  const { second } = value;
  if (!isObject(second) || !KINDS.includes(second.kind) || !text(second.name) || !text(second.key)
    || !second.key.startsWith(second.kind + ':')) {
    return 'the second video is not named as an address or a file';
  }
  if (!LAYOUT_NAMES.includes(value.layout)) {
    return 'an unknown layout';
  }
  if (typeof value.swapped !== 'boolean' || !both(value.mirrored, (one) => typeof one === 'boolean')) {
    return 'swap and mirrors are not each on or off';
  }
  if (!fraction(value.opacity) || !fraction(value.wipe)) {
    return 'an opacity or wipe outside 0 to 1';
  }
  if (!both(value.captureRates, captureRate)) {
    return 'a capture rate that is no number of frames a second';
  }
  if (value.sync !== null && !both(value.sync, side)) {
    return 'a sync without each video\'s origin and scale';
  }
  return value.drawings === undefined ? null : drawnProblem(value.drawings);
}
