#!/bin/sh
# Usage: when-present.sh FILE-OR-COMMAND... -- COMMAND [ARG...]
# Runs the command, or skips it (exit 77) with the reason when a build or a
# tool it needs is not there.
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  if [ ! -e "$1" ] && ! command -v "$1" >/dev/null 2>&1; then
    echo "skipped: $1 is missing"
    exit 77
  fi
  shift
done
shift
exec "$@"
