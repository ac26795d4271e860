#!/bin/sh
# Starts one persistent, quiet wineserver for the test run and sets up the
# prefix with it. A wineserver that a test started itself would write its
# shutdown chatter into that test's output and vanish under later tests.
set -e
wineserver -k 2>/dev/null || true
timeout 10 wineserver -w || true
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1
# Wine's background services live as long as the server: keep them off
# the test runner's output.
wine wineboot --init >/dev/null 2>&1
