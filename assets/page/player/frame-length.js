// Any video's own frame length and where its frames start, learnt from the
// frames it shows one after another while it plays; 1/30 s until then.
import { FALLBACK_FRAME_SECONDS, betterThan, frameRunWith, learnFrameLength as lengthOfRun } from './frames.js';

/** @type {WeakMap<HTMLVideoElement, { seconds: number | null, origin: number }>} */
const learnt = new WeakMap();

/** @param {HTMLVideoElement} video */
export function frameSeconds(video) {
  return learnt.get(video)?.seconds ?? FALLBACK_FRAME_SECONDS;
}

// The time of some frame's start.
/** @param {HTMLVideoElement} video */
export function frameOrigin(video) {
  return learnt.get(video)?.origin ?? 0;
}

// Whether the length is the video's own, not the stand-in.
/** @param {HTMLVideoElement} video */
export function frameLengthKnown(video) {
  return Boolean(learnt.get(video)?.seconds);
}

// Only frames shown one after another while playing tell the length: after
// a seek some browsers give the seek's target as the frame's time. A run
// tells it only if it tells it better than the best run so far; the
// watching stops once the length is settled, until the next source.
/** @param {HTMLVideoElement} video */
export function learnFrameLength(video) {
  if (learnt.has(video) || !('requestVideoFrameCallback' in video)) {
    return;
  }
  const state = { seconds: null, origin: 0 };
  learnt.set(video, state);
  let run = [];
  // What the best run so far told; settled, the watching stops.
  let best = null;
  let watch = null;
  // From a seek until the frame it lands on has been shown.
  let landing = false;
  const onFrame = (now, frame) => {
    watch = null;
    const dropped = video.getVideoPlaybackQuality?.().droppedVideoFrames ?? 0;
    const shown = { mediaTime: frame.mediaTime, presentedFrames: frame.presentedFrames, dropped };
    run = frameRunWith(run, shown, { playing: !video.paused && !video.seeking, landing });
    landing = video.seeking;
    const length = lengthOfRun(run);
    if (length && betterThan(length, best)) {
      best = length;
      state.seconds = length.seconds;
      state.origin = frame.mediaTime;
    }
    if (!best?.settled) {
      watch = video.requestVideoFrameCallback(onFrame);
    }
  };
  // Asked again on each start, should the browser have let go of a callback
  // asked for before there was a source.
  const watchUntilSettled = () => {
    if (!best?.settled && watch === null) {
      watch = video.requestVideoFrameCallback(onFrame);
    }
  };
  video.addEventListener('seeking', () => {
    run = [];
    landing = true;
  });
  video.addEventListener('play', watchUntilSettled);
  video.addEventListener('emptied', () => {
    if (watch !== null) {
      video.cancelVideoFrameCallback(watch);
      watch = null;
    }
    Object.assign(state, { seconds: null, origin: 0 });
    run = [];
    best = null;
    watchUntilSettled();
  });
  watchUntilSettled();
}
