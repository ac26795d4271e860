// Waiting for a state rather than for a time.
import { setTimeout as sleep } from 'node:timers/promises';

// Resolves once condition() (which may be async) is true; checks every few
// milliseconds and fails after a generous bound, naming what it waited for.
export async function until(condition, what, timeout = 15000) {
  const end = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > end) throw new Error(`no ${what} within ${timeout} ms`);
    await sleep(5);
  }
}

// What read() gives once two reads in a row are the same (as same() tells),
// or the last of tries reads: a loaded machine paints a change a frame late.
export async function steadyRead(read, same = (a, b) => JSON.stringify(a) === JSON.stringify(b), tries = 20) {
  let seen = await read();
  for (let i = 1; i < tries; i += 1) {
    const again = await read();
    if (same(again, seen)) return again;
    seen = again;
  }
  return seen;
}
