// A pen stroke's points kept few: a long stroke is simplified as it comes
// in, so that drawing it stays quick and a drawing never passes the bound.
// Most points a pen drawing holds; saved and imported ones are checked against it.
export const MAX_STROKE_POINTS = 1000;
// Simplifying leaves half the bound, so that it is done now and then, not at every point.
const SIMPLIFIED_POINTS = MAX_STROKE_POINTS / 2;
// The first tolerance tried, in drawing units (the frame is 360 high): below
// what a thin line's width shows.
const FIRST_TOLERANCE = 0.25;

// Distance of p from the segment a–b.
/**
 * @param {number[]} p
 * @param {number[]} a
 * @param {number[]} b
 */
function offSegment([px, py], [ax, ay], [bx, by]) {
  const dx = bx - ax;
  const dy = by - ay;
  const length = dx * dx + dy * dy;
  const t = length === 0 ? 0 : Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / length));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

/**
 * The points of the stroke that keep it within tolerance of where it went
 * (Ramer–Douglas–Peucker), the first and last always among them.
 * @template {number[]} P
 * @param {P[]} points
 * @param {number} tolerance
 * @returns {P[]}
 */
export function simplifyStroke(points, tolerance) {
  if (points.length <= 2) {
    return points.slice();
  }
  const keep = new Uint8Array(points.length);
  keep[0] = 1;
  keep[points.length - 1] = 1;
  // A stack of spans rather than recursion: a long stroke goes deep.
  const spans = [[0, points.length - 1]];
  while (spans.length) {
    const [first, last] = spans.pop();
    let far = -1;
    let farthest = tolerance;
    for (let i = first + 1; i < last; i += 1) {
      const off = offSegment(points[i], points[first], points[last]);
      if (off > farthest) {
        farthest = off;
        far = i;
      }
    }
    if (far >= 0) {
      keep[far] = 1;
      spans.push([first, far], [far, last]);
    }
  }
  return points.filter((_, i) => keep[i]);
}

/**
 * The stroke as it may be kept: as it is while within the bound; past it,
 * simplified with a tolerance doubled until it holds half the bound at most.
 * @template {number[]} P
 * @param {P[]} points
 * @returns {P[]}
 */
export function boundStroke(points) {
  if (points.length <= MAX_STROKE_POINTS) {
    return points;
  }
  let tolerance = FIRST_TOLERANCE;
  let kept = simplifyStroke(points, tolerance);
  while (kept.length > SIMPLIFIED_POINTS) {
    tolerance *= 2;
    kept = simplifyStroke(kept, tolerance);
  }
  return kept;
}
