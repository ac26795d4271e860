// Stand-ins for the programs the launcher starts (xdg-open, chromium): each
// records its name, its arguments and whether the launch URL among them was
// already listening. PATH holds only them, so no real browser is found.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

export function standIns(programs) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbalix-stand-ins-'));
  const bin = path.join(dir, 'bin');
  const calls = path.join(dir, 'calls');
  fs.mkdirSync(bin);
  fs.mkdirSync(calls);
  for (const program of programs) {
    fs.writeFileSync(path.join(bin, program), `#!/bin/bash
state=none
for arg in "$@"; do
  case "$arg" in
    *http://127.0.0.1:*)
      hostport=\${arg#*http://}; hostport=\${hostport%%/*}
      if exec 3<>/dev/tcp/\${hostport%:*}/\${hostport#*:}; then state=listening; else state=refused; fi
      exec 3>&-;;
  esac
done
{ echo "\${0##*/}"; echo "$state"; printf '%s\\n' "$@"; } > "${calls}/$$.tmp"
/bin/mv "${calls}/$$.tmp" "${calls}/$$"
`, { mode: 0o755 });
  }
  const recorded = () => fs.readdirSync(calls).filter((f) => !f.endsWith('.tmp')).map((f) => {
    const [program, state, ...args] = fs.readFileSync(path.join(calls, f), 'utf8').split('\n').slice(0, -1);
    return { program, state, args };
  });
  return {
    // A home of its own keeps the browser profile out of the real one.
    env: { PATH: bin, HOME: dir, XDG_CACHE_HOME: path.join(dir, 'cache') },
    cache: path.join(dir, 'cache'),
    recorded,
    // The calls, once at least one has been made (or none after the bound).
    async calls(boundMs = 5000) {
      for (let waited = 0; waited < boundMs && recorded().length === 0; waited += 50) await sleep(50);
      return recorded();
    },
  };
}
