// Frame arithmetic, without the page: the frame length learnt from the media
// times of frames shown one after another, and where a step of frames lands.

// Until a clip has told its own.
export const FALLBACK_FRAME_SECONDS = 1 / 30;
// Frame times may come rounded to the millisecond (WebM keeps no finer), so
// the span of a run of frames is known to within one.
const TIME_PRECISION = 0.001;
// Enough frames to tell 59.94 from 60 frames a second at that precision;
// past them the length is as good as it gets.
export const ENOUGH_FRAMES = 240;
// A frame's time may fall this much (of a frame) short of where the length
// puts its start, by rounding.
const START_SLACK = 0.15;

const BASE_RATES = [24000 / 1001, 24, 25, 30000 / 1001, 30, 50, 60000 / 1001, 60];
// The common frame rates, with their halves and doubles, as frame lengths.
export const STANDARD_FRAME_SECONDS = [...new Set(BASE_RATES.flatMap((rate) => [rate / 2, rate, rate * 2]))]
  .sort((a, b) => a - b)
  .map((rate) => 1 / rate);

/**
 * Whether what `learnt` of a run tells is better than what `best` told:
 * more gaps without drops, or as many in a longer run.
 * @param {{ clean: number, gaps: number }} learnt
 * @param {{ clean: number, gaps: number } | null} best
 */
export function betterThan(learnt, best) {
  return !best || learnt.clean > best.clean || (learnt.clean === best.clean && learnt.gaps >= best.gaps);
}

/**
 * The run of frames shown one after another once `shown` is told, given
 * whether the video was playing and whether that frame is the one a seek
 * landed on (which may carry the seek's target as its time, half a frame
 * into it when the target was a frame's middle, so it starts no run).
 * The run keeps at most its last `ENOUGH_FRAMES` + 1 frames.
 * @param {{ mediaTime: number, presentedFrames: number, dropped?: number }[]} run
 * @param {{ mediaTime: number, presentedFrames: number, dropped?: number }} shown
 * @param {{ playing: boolean, landing: boolean }} state
 */
export function frameRunWith(run, shown, { playing, landing }) {
  const last = run.at(-1);
  if (!playing || landing) {
    return [];
  }
  if (last && (shown.presentedFrames <= last.presentedFrames || shown.mediaTime <= last.mediaTime)) {
    return [shown];
  }
  // Past enough frames the oldest go, for a video that never settles.
  return [...run.slice(-ENOUGH_FRAMES), shown];
}

/**
 * What a run of frames shown one after another tells of the frame length:
 * `seconds`, `settled` once no more frames would change it, its `gaps` and
 * `clean`, how many of them saw no frame dropped; null for a run too short
 * to tell.
 * Browsers may report only some of the frames they show (their count tells
 * how many came between) and may skip some without counting them; either way
 * a gap of several lengths counts as that many. `dropped` is the browser's
 * count of frames dropped so far: a busy machine that drops every other frame
 * would teach twice the length, so the length settles only once a few gaps
 * without drops vouch for it. Drops do not end a run, nor are those gaps left
 * out: a browser may count drops it never skipped, or count them a frame late.
 * @param {{ mediaTime: number, presentedFrames: number, dropped?: number }[]} run
 * @returns {{ seconds: number, settled: boolean, clean: number, gaps: number } | null}
 */
export function learnFrameLength(run) {
  if (run.length < 2) {
    return null;
  }
  const gaps = run.slice(1).map((frame, i) => ({
    seconds: frame.mediaTime - run[i].mediaTime,
    shown: Math.max(1, frame.presentedFrames - run[i].presentedFrames),
    clean: (frame.dropped ?? 0) === (run[i].dropped ?? 0),
  }));
  const clean = gaps.filter((gap) => gap.clean);
  const span = run[run.length - 1].mediaTime - run[0].mediaTime;
  // Counted against the shortest length a gap gives, then again against the
  // length that count gives. Two frames told one after the other are at
  // least a length apart; a count that says more came between may include
  // a frame shown twice, so those gaps are believed only where no other is.
  const next = gaps.filter((gap) => gap.shown === 1);
  let seconds = Math.min(...(next.length ? next : gaps).map((gap) => gap.seconds / gap.shown));
  for (let pass = 0; pass < 2; pass += 1) {
    const frames = gaps.reduce((sum, gap) => sum + Math.max(1, Math.round(gap.seconds / seconds)), 0);
    seconds = span / frames;
  }
  const frames = Math.round(span / seconds);
  const within = TIME_PRECISION / frames + 1e-9;
  const standard = STANDARD_FRAME_SECONDS.filter((length) => Math.abs(length - seconds) <= within);
  // A few gaps without drops must vouch for it; a skipped frame in a run of
  // two could pass for a slower rate.
  const vouched = clean.length >= 3;
  const enough = frames >= ENOUGH_FRAMES && vouched;
  if (!standard.length) {
    return { seconds, settled: enough, clean: clean.length, gaps: gaps.length };
  }
  const nearest = standard.reduce((best, length) => (Math.abs(length - seconds) < Math.abs(best - seconds) ? length : best));
  // One rate alone fits once those gaps agree on it.
  return { seconds: nearest, settled: enough || (standard.length === 1 && vouched), clean: clean.length, gaps: gaps.length };
}

/**
 * Where to seek to show the frame `direction` frames from the one shown at
 * `shown`: the middle of that frame, so that rounding of the time either way
 * still shows it. `origin` is the time of some frame's start.
 * @param {number} shown
 * @param {{ seconds: number, origin: number }} frame
 * @param {number} direction
 */
export function frameStepTarget(shown, { seconds, origin }, direction) {
  const index = Math.floor((shown - origin) / seconds + START_SLACK);
  return Math.max(0, origin + (index + direction + 0.5) * seconds);
}
