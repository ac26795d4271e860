// The desktop around the launcher: its console window and the browser.
// desktop_posix.cpp and desktop_windows.cpp are the two sides.
#pragma once

#include "app_window.h"

// When the program has a console window of its own (started by a double-click
// on Windows), waits for Enter so that a start-up error can be read before
// the window closes. Elsewhere it does nothing.
void hold_own_console();

// Asks the desktop to open url in the default browser; failures are ignored.
void open_in_browser(const char* url);

// Opens url as an app window in the first Chromium-family browser found, and
// gives that browser's name, or nullptr when none was found or it would not start.
const char* open_app_window(const app_window& window, const char* url);
