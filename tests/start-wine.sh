#!/bin/sh
# Sets up the Wine prefix once, before the tests that need it. Wine's
# background services outlive wineboot: keep them off the test output.
wine wineboot --init >/dev/null 2>&1
