// Searches of lists kept in order (pure).

/**
 * How many of the items, from the first, are before the point sought: the
 * index of the first for which before() is false, found by halving, where
 * the list holds every such item after every other.
 * @template T
 * @param {readonly T[]} items
 * @param {(item: T) => boolean} before
 */
export function countBefore(items, before) {
  let low = 0;
  let high = items.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (before(items[middle])) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}
