#!/bin/sh
# Ends the run's wineserver and whatever Wine still runs in the prefix, and
# waits until it has gone; there may be nothing left, or no Wine.
command -v wineserver >/dev/null || exit 0
wineserver -k 2>/dev/null || true
wineserver -w
