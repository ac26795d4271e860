// The speed keys' steps through the Speed drop-down's rates, from whatever
// rate is in force. Pure: no DOM here.

/**
 * The next of rates (in any order) above the current rate, or below it for a
 * negative direction; the current rate where there is none further.
 * @param {readonly number[]} rates
 * @param {number} current
 * @param {number} direction
 */
export function steppedRate(rates, current, direction) {
  const sorted = [...rates].sort((a, b) => a - b);
  // A rate a hair off one offered (from the video's own controls) counts as it.
  const beyond = direction > 0 ? sorted.filter((rate) => rate > current + 1e-9) : sorted.filter((rate) => rate < current - 1e-9).reverse();
  return beyond[0] ?? current;
}
