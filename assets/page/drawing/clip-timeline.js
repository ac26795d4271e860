// Where a recorded frame belongs in a clip. The recorder stamps each frame
// with the moment it was drawn, pauses left out; a slow page draws late and
// a stalled video not at all. Each frame drawn pairs that moment with the
// video's own time, and the clip follows the video's time at the speed then
// in force. The first frame drawn stands for the video from `start` on: a
// slow page may draw it a few frames late. `now` is the recorder's clock, in
// milliseconds.
/**
 * @param {number} start
 * @param {() => number} [now]
 */
export function clipTimeline(start, now = () => performance.now()) {
  // Milliseconds recorded, pauses left out.
  let startedAt = 0;
  let pausedAt = null;
  let pausedFor = 0;
  const recorded = () => (pausedAt ?? now()) - startedAt - pausedFor;
  // { recorded, clip, media, rate } per frame drawn, in order; media is the
  // furthest the video has reached.
  const points = [];
  return {
    start() {
      startedAt = now();
    },
    pause() {
      pausedAt ??= now();
    },
    resume() {
      if (pausedAt !== null) {
        pausedFor += now() - pausedAt;
        pausedAt = null;
      }
    },
    frameDrawn(media, rate) {
      const before = points.at(-1);
      // A busy browser may tell of a frame a little before one it told of
      // already: the clip goes on from the furthest.
      const clip = before ? before.clip + Math.max(0, media - before.media) * 1000 / before.rate : 0;
      const furthest = before ? Math.max(media, before.media) : Math.min(media, start);
      points.push({ recorded: recorded(), clip, media: furthest, rate });
    },
    // The clip's length once it has reached `end` in the video.
    length(end) {
      const last = points.at(-1);
      return last ? last.clip + Math.max(0, end - last.media) * 1000 / last.rate : 0;
    },
    // In between frames drawn, time runs evenly; before the first and after
    // the last, at the recorder's pace.
    frameTime(at) {
      if (!points.length) {
        return at;
      }
      const next = points.findIndex((point) => point.recorded >= at);
      if (next === 0 || points.length === 1) {
        return Math.max(0, points[0].clip + at - points[0].recorded);
      }
      if (next < 0) {
        const last = points.at(-1);
        return last.clip + at - last.recorded;
      }
      const [a, b] = [points[next - 1], points[next]];
      const span = b.recorded - a.recorded;
      return a.clip + (span > 0 ? (at - a.recorded) / span : 1) * (b.clip - a.clip);
    }
  };
}
