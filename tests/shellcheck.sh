#!/usr/bin/env bash
# Puts every shell script that git tracks, known by its first line, through shellcheck.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] && head -n 1 "$file" | grep -Eq '^#!.*[/ ](ba)?sh$' && scripts+=("$file")
done < <(git ls-files -z)
printf 'checking %s\n' "${scripts[@]}"
"${SHELLCHECK:-shellcheck}" "${scripts[@]}"
