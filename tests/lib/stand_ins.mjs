// Stand-ins for the programs the launcher starts (xdg-open, chromium): each
// records its name, whether the launch URL among its arguments was already
// listening, and its arguments. With hold, a stand-in stays running (as a
// child of the launcher) until the test ends it.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// PATH holds only the stand-ins, so no real browser is found; systemPath
// keeps the system's folders after them (Wine needs them, and under Wine its
// own browser launcher looks for xdg-open on PATH too).
export function standIns(programs, { hold = false, systemPath = false } = {}) {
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
{ echo "\${0##*/}"; echo "$state"; printf '%s\\n' "$@"; } > "${calls}/$$.part"
/bin/mv "${calls}/$$.part" "${calls}/$$"
${hold ? 'exec /bin/sleep 60' : ''}
`, { mode: 0o755 });
  }
  const recorded = () => fs.readdirSync(calls).filter((f) => !f.endsWith('.part')).map((f) => {
    const [program, state, ...args] = fs.readFileSync(path.join(calls, f), 'utf8').split('\n').slice(0, -1);
    return { program, state, args };
  });
  return {
    // A cache folder of its own keeps the browser profile out of the real one.
    env: { PATH: systemPath ? `${bin}:${process.env.PATH}` : bin, XDG_CACHE_HOME: path.join(dir, 'cache') },
    cache: path.join(dir, 'cache'),
    recorded,
  };
}
