#include "app_window.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads one side up to stop; false unless it is digits only and in range.
bool parse_side(const char*& text, char stop, int* side) {
    if (*text == stop) return false;
    long value = 0;
    for (; *text != stop; ++text) {
        if (*text < '0' || *text > '9') return false;
        value = value * 10 + (*text - '0');
        if (value > WINDOW_SIDE_MAX) return false;
    }
    if (value < WINDOW_SIDE_MIN) return false;
    *side = static_cast<int>(value);
    return true;
}

template <std::size_t size, typename... values>
bool format_into(char (&buffer)[size], const char* format, values... parts) {
    int length = std::snprintf(buffer, size, format, parts...);
    return length >= 0 && static_cast<std::size_t>(length) < size;
}

// Appends text at *end, keeping room for the final zero byte.
bool append(char* buffer, std::size_t size, std::size_t* end, const char* text, std::size_t length) {
    if (size - *end <= length) return false;
    std::memcpy(buffer + *end, text, length);
    *end += length;
    buffer[*end] = '\0';
    return true;
}

bool append_char(char* buffer, std::size_t size, std::size_t* end, char c, std::size_t times = 1) {
    for (std::size_t i = 0; i < times; ++i)
        if (!append(buffer, size, end, &c, 1)) return false;
    return true;
}

// One argument in double quotes, as the C run-time and CommandLineToArgvW
// read it back: backslashes are literal unless they come before a quote,
// where each one must be doubled.
bool append_quoted(char* buffer, std::size_t size, std::size_t* end, const char* argument) {
    if (!append_char(buffer, size, end, '"')) return false;
    std::size_t backslashes = 0;
    for (const char* c = argument;; ++c) {
        if (*c == '\\') {
            ++backslashes;
            continue;
        }
        if (*c == '\0') return append_char(buffer, size, end, '\\', backslashes * 2) &&
                               append_char(buffer, size, end, '"');
        if (*c == '"') {
            if (!append_char(buffer, size, end, '\\', backslashes * 2 + 1)) return false;
        } else if (!append_char(buffer, size, end, '\\', backslashes)) {
            return false;
        }
        if (!append_char(buffer, size, end, *c)) return false;
        backslashes = 0;
    }
}

}  // namespace

bool parse_window_size(const char* text, window_size* size) {
    window_size parsed;
    if (!parse_side(text, 'x', &parsed.width)) return false;
    ++text;
    if (!parse_side(text, '\0', &parsed.height)) return false;
    *size = parsed;
    return true;
}

app_window plan_app_window(const launch_settings& settings) {
    app_window window;
    window.wanted = settings.geometry_given || settings.fullscreen;
    window.sized = settings.geometry_given && parse_window_size(settings.geometry, &window.size);
    window.fullscreen = settings.fullscreen;
    return window;
}

bool build_app_window_arguments(app_window_arguments* arguments, const app_window& window, const char* url,
                                const char* profile_folder) {
    arguments->count = 0;
    if (!format_into(arguments->app, "--app=%s", url)) return false;
    arguments->list[arguments->count++] = arguments->app;
    if (window.sized) {
        format_into(arguments->window_size, "--window-size=%d,%d", window.size.width, window.size.height);
        arguments->list[arguments->count++] = arguments->window_size;
    }
    if (window.fullscreen) arguments->list[arguments->count++] = "--start-fullscreen";
    // A profile of its own makes a new browser process, so the size and full
    // screen apply even while the user's browser runs: given to a running
    // browser, the flags would only open one more window of its own size.
    if (!format_into(arguments->profile, "--user-data-dir=%s", profile_folder)) return false;
    arguments->list[arguments->count++] = arguments->profile;
    // A fresh profile would otherwise greet the user with a welcome tab.
    arguments->list[arguments->count++] = "--no-first-run";
    arguments->list[arguments->count++] = "--no-default-browser-check";
    return true;
}

bool build_windows_command(char* buffer, std::size_t size, const char* browser, const app_window& window,
                           const char* url, const char* profile_folder) {
    if (size == 0) return false;
    buffer[0] = '\0';
    app_window_arguments arguments;
    // The program's name is read up to the next quote, without escapes.
    if (std::strchr(browser, '"') != nullptr ||
        !build_app_window_arguments(&arguments, window, url, profile_folder))
        return false;
    std::size_t end = 0;
    if (!append_char(buffer, size, &end, '"') || !append(buffer, size, &end, browser, std::strlen(browser)) ||
        !append_char(buffer, size, &end, '"'))
        return false;
    for (int i = 0; i < arguments.count; ++i)
        if (!append_char(buffer, size, &end, ' ') || !append_quoted(buffer, size, &end, arguments.list[i]))
            return false;
    return true;
}

void format_opened_line(char* buffer, std::size_t size, const app_window& window, const char* browser) {
    if (browser == nullptr) {
        std::snprintf(buffer, size, "(no app-window browser found; opened in the default browser)\n");
    } else if (window.fullscreen) {
        std::snprintf(buffer, size, "(opened as a full-screen app window in %s)\n", browser);
    } else if (window.sized) {
        std::snprintf(buffer, size, "(opened as a %dx%d app window in %s)\n", window.size.width,
                      window.size.height, browser);
    } else {
        std::snprintf(buffer, size, "(opened as an app window in %s)\n", browser);
    }
}
