#!/bin/sh
# Usage: when-present.sh FILE-OR-COMMAND... -- COMMAND [ARG...]
# Runs the command, or skips it (exit 77) with the reason when a build or a
# tool it needs is not there. With ORBALIX_TEST_EVERYTHING=1 (the test
# command sets it) a missing one fails instead, so no install step is lost.
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  if [ ! -e "$1" ] && ! command -v "$1" >/dev/null 2>&1; then
    if [ "${ORBALIX_TEST_EVERYTHING:-}" = 1 ]; then
      echo "failed: $1 is missing, and the test command installs or builds everything"
      exit 1
    fi
    echo "skipped: $1 is missing"
    exit 77
  fi
  shift
done
shift
exec "$@"
