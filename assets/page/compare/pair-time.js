// The arithmetic of two videos played in step (pure): each video's time
// origin and scale, the pair's moment, where each stands then, and drift.

/**
 * One video of a pair: origin, its media time at the moment of sync; scale,
 * media seconds that pass in a real second (8 for a 240 fps capture written
 * as 30 fps, else 1).
 * @typedef {{ origin: number, scale: number }} Side
 */

// A rate the browsers play at all; beyond it, playback is refused.
export const MIN_RATE = 0.0625;
export const MAX_RATE = 16;
// Off by more than this (in real seconds, six frames at 60 fps), a follower
// seeks rather than catching up by its rate: a stalled video would take
// seconds to make up more at a tenth faster.
export const SEEK_DRIFT = 0.1;
// A correction never changes the rate by more than this fraction.
const MAX_RATE_CHANGE = 0.1;
// A time this little (in frames) short of a frame's start is that frame.
const FRAME_ROUNDING = 1e-6;

/**
 * Media seconds a real second holds for a source captured at captureRate
 * and written at frameRate frames a second; 1 where either is unknown.
 * @param {number | null} captureRate
 * @param {number | null} frameRate
 */
export function timeScale(captureRate, frameRate) {
  return captureRate > 0 && frameRate > 0 ? captureRate / frameRate : 1;
}

/**
 * The pair's moment (real seconds from the sync) that a media time of one side stands at.
 * @param {Side} side
 * @param {number} mediaTime
 */
export function momentOf({ origin, scale }, mediaTime) {
  return (mediaTime - origin) / scale;
}

/**
 * The media time of one side at a moment of the pair.
 * @param {Side} side
 * @param {number} moment
 */
export function mediaAt({ origin, scale }, moment) {
  return origin + moment * scale;
}

/**
 * How far the second is ahead of the first, in real seconds: its moment
 * at the sync less the first's.
 * @param {Side} first
 * @param {Side} second
 */
export function offsetSeconds(first, second) {
  return second.origin / second.scale - first.origin / first.scale;
}

/** @param {number} seconds */
export function formatOffset(seconds) {
  const rounded = Math.round(seconds * 100) / 100;
  return (rounded < 0 ? '−' : '+') + Math.abs(rounded).toFixed(2) + ' s';
}

/**
 * Where a video of this length stands at a media time: waiting for its
 * start, playing, or stopped at its end; time is where it is then shown.
 * @param {number} mediaTime
 * @param {number} duration
 * @returns {{ place: 'before' | 'within' | 'after', time: number }}
 */
export function placeIn(mediaTime, duration) {
  if (mediaTime < 0) {
    return { place: 'before', time: 0 };
  }
  if (Number.isFinite(duration) && mediaTime >= duration) {
    return { place: 'after', time: duration };
  }
  return { place: 'within', time: mediaTime };
}

/**
 * The middle of the frame that shows at time, so that rounding either way
 * still shows that frame; frames start at origin plus whole frame lengths.
 * @param {number} time
 * @param {number} frameSeconds
 * @param {number} [origin]
 */
export function frameMiddle(time, frameSeconds, origin = 0) {
  return origin + (Math.floor((time - origin) / frameSeconds + FRAME_ROUNDING) + 0.5) * frameSeconds;
}

/**
 * Both sides at the sync: each origin is the middle of the frame it shows,
 * so that a frame of one maps onto the middle of a frame of the other.
 * @typedef {{ time: number, frameSeconds: number, frameOrigin?: number, scale: number }} Shown
 * @param {Shown} first
 * @param {Shown} second
 * @returns {[Side, Side]}
 */
export function syncAt(first, second) {
  const side = ({ time, frameSeconds, frameOrigin = 0, scale }) => ({ origin: frameMiddle(time, frameSeconds, frameOrigin), scale });
  return [side(first), side(second)];
}

/** @param {number} rate */
export function playableRate(rate) {
  return Math.min(MAX_RATE, Math.max(MIN_RATE, rate));
}

// The rates a follower is given besides its own, as fractions of it: few,
// as a browser may hold a video up a moment at every change of its rate.
const RATE_STEPS = [0.04, MAX_RATE_CHANGE];
// Off by this many of its frames, a follower plays at the larger step.
const FAR_FRAMES = 2;
// Caught up to within this fraction of a frame, it plays at its own rate again.
const CAUGHT_UP_FRAMES = 1 / 8;
// Off by more than this fraction of a frame, it is corrected.
const OFF_FRAMES = 1 / 2;

/**
 * What keeps a follower with the leader: drift, the follower's moment less
 * the leader's (real seconds, plus: ahead); rate, the pair's rate; scale, the
 * follower's; current, the rate it plays at now (its nominal where not
 * given). A seek where it is far off; else its nominal rate within half a
 * frame, or a step faster or slower, held until it has caught up, so that
 * the rate changes seldom.
 * @param {{ drift: number, rate: number, scale: number, frameSeconds: number, current?: number }} state
 * @returns {{ seek: boolean, rate: number }}
 */
export function driftCorrection({ drift, rate, scale, frameSeconds, current }) {
  const nominal = playableRate(rate * scale);
  if (Math.abs(drift) > SEEK_DRIFT * Math.max(1, rate)) {
    return { seek: true, rate: nominal };
  }
  const frames = drift * scale / frameSeconds;
  const held = current === undefined ? 0 : current / nominal - 1;
  // A correction under way goes on while it still makes up the drift.
  const catching = Math.abs(held) > 1e-6 && Math.sign(held) === -Math.sign(frames) && Math.abs(frames) > CAUGHT_UP_FRAMES;
  if (Math.abs(frames) <= OFF_FRAMES) {
    return { seek: false, rate: catching ? current : nominal };
  }
  const step = RATE_STEPS[Math.abs(frames) > FAR_FRAMES ? 1 : 0];
  // A larger step under way stays until the drift is made up.
  const change = catching && Math.abs(held) > step ? Math.abs(held) : step;
  return { seek: false, rate: playableRate(nominal * (1 - Math.sign(frames) * change)) };
}

/**
 * The drift of the last few frames that is not an outlier: their median.
 * @param {number[]} drifts
 */
export function steadyDrift(drifts) {
  const sorted = [...drifts].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

/**
 * The media time a video that showed a frame at mediaTime, shown at the
 * wall-clock time shownAt (ms), is at by now (ms), playing at rate.
 * @param {{ mediaTime: number, shownAt: number }} frame
 * @param {number} now
 * @param {number} rate
 */
export function mediaTimeNow({ mediaTime, shownAt }, now, rate) {
  return mediaTime + (now - shownAt) / 1000 * rate;
}

// Closer than this to where the pair sent a video, a seek is the pair's: far
// below half a frame at 240 fps, above the microseconds a browser rounds to.
const SAME_SEEK = 1e-4;

/**
 * Whether a video seeking to time stands where the pair last sent it
 * (NaN when every seek the pair asked of it has landed).
 * @param {number} sent @param {number} time
 */
export function sentThere(sent, time) {
  return Math.abs(time - sent) < SAME_SEEK;
}
