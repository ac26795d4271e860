// The player as an app window: which window the settings ask for, and the
// browser arguments and texts that open and report it.
#pragma once

#include <cstddef>

#include "command_line.h"

// A window side is a whole number of pixels in this range.
constexpr int WINDOW_SIDE_MIN = 200;
constexpr int WINDOW_SIDE_MAX = 16384;

struct window_size {
    int width = 0;
    int height = 0;
};

// True when text is exactly WxH with both sides in range; size is then set.
bool parse_window_size(const char* text, window_size* size);

struct app_window {
    bool wanted = false;  // --geometry or --fullscreen was given
    bool sized = false;   // the geometry was WxH and gives the size
    window_size size;
    bool fullscreen = false;
};

app_window plan_app_window(const launch_settings& settings);

// The Chromium-family browser arguments for the window, each one text; only
// the checked numbers of the size enter them, never the geometry text.
struct app_window_arguments {
    char app[320];
    char window_size[48];
    char profile[1120];
    const char* list[6];
    int count = 0;
};

// False when the URL or the profile folder would not fit.
bool build_app_window_arguments(app_window_arguments* arguments, const app_window& window, const char* url,
                                const char* profile_folder);

// The Windows command text that starts browser with the window's arguments,
// each quoted so that the program's own argument parser gets them back whole.
// False when it would not fit.
bool build_windows_command(char* buffer, std::size_t size, const char* browser, const app_window& window,
                           const char* url, const char* profile_folder);

// The line under the banner saying how the player was opened; browser is the
// app-window browser's name, or nullptr when the default browser opened it.
void format_opened_line(char* buffer, std::size_t size, const app_window& window, const char* browser);
