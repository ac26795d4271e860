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
