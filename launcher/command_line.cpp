/*
 * Turns the arguments into one outcome: settings for the server, text to print with an exit code,
 * or a path to export to. parse_command_line walks the arguments once, and its helpers write
 * straight into the shared outcome, whose step doubles as the stop signal: parsing goes on while
 * it stays serve. Theme, geometry and screenshot path are kept as pointers into the arguments, so
 * those strings must outlive the outcome; messages are copied into its own buffer.
 */
#include "command_line.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "themes.h"

namespace {

constexpr const char usage_format[] =
    "Usage: orbalix-sports [--theme NAME] [--geometry WxH] [--fullscreen]\n"
    "       [--screenshot FILE.png] [--port N] [--no-open] [--verbose|--quiet] [--version]\n"
    "Themes (%d): %s\n"
    "List themes: orbalix-sports --theme\n"
    "Self-contained: embeds the player, inherits browser codecs/drivers, no install needed.\n";

constexpr const char version_line[] = "sports " ORBALIX_VERSION " (ORBALIX player-019, 19/20)\n";

// The message is cut to fit its 1024-byte buffer and still ends in a zero byte, however long an
// argument quoted in it is.
void finish(command_line_outcome& outcome, int exit_code, bool to_stderr, const char* format, ...) {
    outcome.step = next_step::finish;
    outcome.exit_code = exit_code;
    outcome.to_stderr = to_stderr;
    va_list values;
    va_start(values, format);
    std::vsnprintf(outcome.message, sizeof outcome.message, format, values);
    va_end(values);
}

// The value of "--name=value" when arg has that form, else nullptr.
const char* value_after(const char* arg, const char* prefix) {
    // An empty value still counts as a match: --port= gives a pointer to the final zero byte, not
    // nullptr, and parse_port then turns it down.
    std::size_t length = std::strlen(prefix);
    return std::strncmp(arg, prefix, length) == 0 ? arg + length : nullptr;
}

// A port is a whole decimal number from 0 to 65535 and nothing else.
bool parse_port(const char* text, int* port) {
    if (*text == '\0') return false;
    long value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
        // Checked after each digit, so value never passes 655359 and cannot overflow: 65536
        // becomes 6553 * 10 + 6 and stops here. Leading zeros pass, so 0080 is 80.
        if (value > 65535) return false;
    }
    *port = static_cast<int>(value);
    return true;
}

// Sets the theme, or finishes with the invalid-theme message.
bool take_theme(command_line_outcome& outcome, const char* name) {
    if (!theme_is_known(name)) {
        finish(outcome, 2, true, "invalid theme %s\nThemes (%d): %s\n", name, THEME_COUNT, THEME_LIST);
        return false;
    }
    outcome.settings.theme = name;
    return true;
}

bool take_port(command_line_outcome& outcome, const char* text) {
    if (!parse_port(text, &outcome.settings.port)) {
        finish(outcome, 2, true, "invalid port %s\n", text);
        return false;
    }
    return true;
}

// The text is not checked here; plan_app_window parses it, and a malformed one leaves the window
// without a size instead of ending the program.
void take_geometry(launch_settings& settings, const char* text) {
    settings.geometry = text;
    settings.geometry_given = true;
}

void export_to(command_line_outcome& outcome, const char* path) {
    outcome.step = next_step::export_screenshot;
    outcome.screenshot_path = path;
}

}  // namespace

bool theme_is_known(const char* name) {
    std::size_t length = std::strlen(name);
    // Without this, an empty name would match the empty word that two spaces in a row would yield.
    if (length == 0) return false;
    for (const char* word = THEME_LIST; *word != '\0';) {
        std::size_t word_length = std::strcspn(word, " ");
        // Lengths are compared first, so a mere prefix fails: github has 6 characters, github-dark
        // has 11.
        if (word_length == length && std::strncmp(word, name, length) == 0) return true;
        word += word_length;
        if (*word == ' ') ++word;
    }
    return false;
}

// Arguments are taken left to right; the first one that ends the program
// leaves the rest unread, and later settings overwrite earlier ones.
command_line_outcome parse_command_line(int count, char* const* args) {
    command_line_outcome outcome;
    launch_settings& settings = outcome.settings;
    for (int i = 0; i < count; ++i) {
        const char* arg = args[i];
        const char* next = i + 1 < count ? args[i + 1] : nullptr;
        const char* value;
        if (std::strcmp(arg, "--help") == 0) {
            finish(outcome, 0, false, usage_format, THEME_COUNT, THEME_LIST);
        } else if (std::strcmp(arg, "--version") == 0) {
            finish(outcome, 0, false, "%s", version_line);
        } else if (std::strcmp(arg, "--theme") == 0) {
            // A bare --theme, or one followed by another option, prints the list and exits with 0.
            // A name is stepped over once taken, so that the loop does not read it as an option.
            if (next == nullptr || next[0] == '-')
                finish(outcome, 0, false, "%s\n", THEME_LIST);
            else if (take_theme(outcome, next))
                ++i;
        } else if ((value = value_after(arg, "--theme=")) != nullptr) {
            take_theme(outcome, value);
        } else if (std::strcmp(arg, "--geometry") == 0) {
            if (next == nullptr)
                finish(outcome, 2, true, "--geometry needs WxH\n");
            else
                take_geometry(settings, args[++i]);
        } else if ((value = value_after(arg, "--geometry=")) != nullptr) {
            take_geometry(settings, value);
        } else if (std::strcmp(arg, "--fullscreen") == 0) {
            settings.fullscreen = true;
        } else if (std::strcmp(arg, "--port") == 0) {
            if (next == nullptr)
                finish(outcome, 2, true, "--port needs N\n");
            else if (take_port(outcome, next))
                ++i;
        } else if ((value = value_after(arg, "--port=")) != nullptr) {
            take_port(outcome, value);
        } else if (std::strcmp(arg, "--no-open") == 0) {
            settings.open_browser = false;
        } else if (std::strcmp(arg, "--verbose") == 0) {
            settings.quiet = false;
        } else if (std::strcmp(arg, "--quiet") == 0) {
            settings.quiet = true;
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            if (next == nullptr)
                finish(outcome, 2, true, "--screenshot needs FILE.png\n");
            else
                export_to(outcome, next);
        } else if ((value = value_after(arg, "--screenshot=")) != nullptr) {
            export_to(outcome, value);
        } else {
            finish(outcome, 2, true, "unknown option %s\n", arg);
        }
        // Helpers report failure through step, which is why their results can go unused above; an
        // export stops here too, leaving later arguments unchecked.
        if (outcome.step != next_step::serve) break;
    }
    return outcome;
}
