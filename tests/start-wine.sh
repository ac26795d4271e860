#!/bin/sh
# One wineserver for the whole run: started here, before the tests that need
# it, and ended by the wine-stop fixture. Left to itself, Wine's server shuts
# down 3 s after its last program ends and drops any program that connects
# at that moment ("recvmsg: Connection reset by peer"); on a loaded machine
# the tests leave gaps of just that length between their programs.
set -e
# A server left by an interrupted run would go away under the tests.
wineserver -k 2>/dev/null || true
wineserver -w
mkdir -p "$WINEPREFIX"
# It returns once the server listens. The server and Wine's background
# services outlive this script: keep them off the test output.
wineserver --persistent >/dev/null 2>&1
wine wineboot --init >/dev/null 2>&1
