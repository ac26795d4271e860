/*
 * Checks the path from launch settings to a browser app window: reading the size text, planning
 * the window, building the Windows command line and wording the line that tells the user what was
 * opened. Most checks are tables of cases run through one parameterized test each. The command and
 * wording tests pass on what plan_app_window returns instead of filling in a window by hand, so a
 * change in planning can fail them too. No browser is started.
 */
#include <gtest/gtest.h>

#include <string>

#include "app_window.h"

namespace {

// One size text and what parsing must make of it; width and height are compared only when good is
// true.
struct size_case {
    const char* text;
    bool good;
    int width;
    int height;
};

class window_sizes : public testing::TestWithParam<size_case> {};

TEST_P(window_sizes, are_whole_numbers_from_200_to_16384) {
    const size_case& c = GetParam();
    // 7 lies outside the accepted range, so it cannot come from a successful parse. Finding it
    // afterwards shows that a refused text left the caller's size untouched, with neither half
    // written.
    window_size size{7, 7};
    EXPECT_EQ(parse_window_size(c.text, &size), c.good) << c.text;
    EXPECT_EQ(size.width, c.good ? c.width : 7) << c.text;
    EXPECT_EQ(size.height, c.good ? c.height : 7) << c.text;
}

// Both ends of the range are tried from each side: 200 and 16384 pass, 199 and 16385 do not.
// Leading zeros are allowed, so "0800x0600" is 800 by 600, while signs, spaces, a capital X and
// anything after the height are refused. The twenty-digit width is too large for an int and must
// be refused, not wrapped into range.
INSTANTIATE_TEST_SUITE_P(geometry_table, window_sizes, testing::Values(
    size_case{"1280x720", true, 1280, 720},
    size_case{"1600x1100", true, 1600, 1100},
    size_case{"200x200", true, 200, 200},
    size_case{"16384x16384", true, 16384, 16384},
    size_case{"0800x0600", true, 800, 600},
    size_case{"1x1", false, 0, 0},
    size_case{"0x0", false, 0, 0},
    size_case{"199x600", false, 0, 0},
    size_case{"800x16385", false, 0, 0},
    size_case{"99999x1", false, 0, 0},
    size_case{"99999999999999999999x600", false, 0, 0},
    size_case{"800x600 & calc", false, 0, 0},
    size_case{"800x600;calc", false, 0, 0},
    size_case{"800X600", false, 0, 0},
    size_case{"800,600", false, 0, 0},
    size_case{"", false, 0, 0},
    size_case{"x600", false, 0, 0},
    size_case{"800x", false, 0, 0},
    size_case{"800", false, 0, 0},
    size_case{"800x600x2", false, 0, 0},
    size_case{"-800x600", false, 0, 0},
    size_case{"+800x600", false, 0, 0},
    size_case{" 800x600", false, 0, 0},
    size_case{"800x600\n", false, 0, 0},
    size_case{"wide", false, 0, 0}));

// wanted says whether an app window is asked for at all, sized whether it also carries a checked
// width and height.
struct plan_case {
    const char* geometry;
    bool geometry_given;
    bool fullscreen;
    bool wanted;
    bool sized;
};

class plans : public testing::TestWithParam<plan_case> {};

TEST_P(plans, ask_for_an_app_window_only_when_an_option_was_given) {
    const plan_case& c = GetParam();
    launch_settings settings;
    settings.geometry = c.geometry;
    // The geometry text alone cannot tell a default from a size the user gave; this flag does.
    settings.geometry_given = c.geometry_given;
    settings.fullscreen = c.fullscreen;
    app_window window = plan_app_window(settings);
    EXPECT_EQ(window.wanted, c.wanted);
    EXPECT_EQ(window.sized, c.sized);
    EXPECT_EQ(window.fullscreen, c.fullscreen);
}

// The last row keeps the two results apart: a geometry that was given but cannot be parsed still
// asks for an app window, only without a size.
INSTANTIATE_TEST_SUITE_P(settings_table, plans, testing::Values(
    plan_case{"1600x1100", false, false, false, false},  // the default geometry sizes nothing
    plan_case{"1600x1100", false, true, true, false},
    plan_case{"1280x720", true, false, true, true},
    plan_case{"1280x720", true, true, true, true},
    plan_case{"800x600 & calc", true, false, true, false}));

struct command_case {
    const char* browser;
    const char* url;
    const char* geometry;
    bool fullscreen;
    const char* profile;
    const char* command;  // nullptr: refused
};

class windows_commands : public testing::TestWithParam<command_case> {};

TEST_P(windows_commands, quote_each_argument_and_carry_only_the_checked_size) {
    const command_case& c = GetParam();
    launch_settings settings;
    settings.geometry = c.geometry;
    // Always set here, so a row without a size in its command gets there through a geometry that
    // fails to parse, such as "1x1".
    settings.geometry_given = true;
    settings.fullscreen = c.fullscreen;
    char command[1024];
    bool built = build_windows_command(command, sizeof command, c.browser, plan_app_window(settings), c.url, c.profile);
    // After a refusal the buffer's contents are left unchecked, so callers should go by the result
    // alone.
    EXPECT_EQ(built, c.command != nullptr);
    if (built) {
        EXPECT_STREQ(command, c.command);
    }
}

constexpr const char edge[] = "C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe";
constexpr const char temp[] = "C:\\Users\\coach\\AppData\\Local\\Temp\\orbalix-sports-app-window";

// The expected text is compared whole, so the order of the arguments counts as well as their
// quoting. In the row with the profile a\"b"c, the backslash before the first quote is doubled and
// the quote gets one of its own, giving a\\\"b; the second quote has no backslash before it and
// becomes \".
INSTANTIATE_TEST_SUITE_P(command_table, windows_commands, testing::Values(
    command_case{edge, "http://127.0.0.1:8789/?theme=nord", "1280x720", false, temp,
                 "\"C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe\""
                 " \"--app=http://127.0.0.1:8789/?theme=nord\" \"--window-size=1280,720\""
                 " \"--user-data-dir=C:\\Users\\coach\\AppData\\Local\\Temp\\orbalix-sports-app-window\""
                 " \"--no-first-run\" \"--no-default-browser-check\""},
    command_case{"C:\\chrome.exe", "http://127.0.0.1:1/?theme=toy&fullscreen", "1600x1100", true, "C:\\t",
                 "\"C:\\chrome.exe\" \"--app=http://127.0.0.1:1/?theme=toy&fullscreen\" \"--window-size=1600,1100\""
                 " \"--start-fullscreen\" \"--user-data-dir=C:\\t\" \"--no-first-run\" \"--no-default-browser-check\""},
    // The bad geometry stays out; only the size's own numbers go in.
    command_case{"C:\\chrome.exe", "http://127.0.0.1:1/?theme=toy", "800x600\" & calc", false, "C:\\t",
                 "\"C:\\chrome.exe\" \"--app=http://127.0.0.1:1/?theme=toy\" \"--user-data-dir=C:\\t\""
                 " \"--no-first-run\" \"--no-default-browser-check\""},
    // Backslashes before a closing or a literal quote are doubled; others stay.
    command_case{"C:\\chrome.exe", "u", "1x1", false, "C:\\a b\\",
                 "\"C:\\chrome.exe\" \"--app=u\" \"--user-data-dir=C:\\a b\\\\\" \"--no-first-run\""
                 " \"--no-default-browser-check\""},
    command_case{"C:\\chrome.exe", "u", "1x1", false, "a\\\"b\"c",
                 "\"C:\\chrome.exe\" \"--app=u\" \"--user-data-dir=a\\\\\\\"b\\\"c\" \"--no-first-run\""
                 " \"--no-default-browser-check\""},
    // A program name cannot carry a quote through the command text.
    command_case{"C:\\a\"b.exe", "u", "1280x720", false, "C:\\t", nullptr}));

// The browser path is 60 characters, 62 with its quotes, so it fits in the 64 bytes but the
// arguments after it do not. The result must be false, not a command that stops partway.
TEST(windows_command, is_refused_rather_than_cut) {
    launch_settings settings;
    settings.fullscreen = true;
    char command[64];
    EXPECT_FALSE(build_windows_command(command, sizeof command, edge, plan_app_window(settings),
                                       "http://127.0.0.1:8789/?theme=nord&fullscreen", temp));
    // Here the output has ample room, so a URL of 400 characters must be refused by a limit other
    // than the size of the caller's buffer.
    std::string long_url(400, 'u');
    char roomy[4096];
    EXPECT_FALSE(build_windows_command(roomy, sizeof roomy, edge, plan_app_window(settings), long_url.c_str(), temp));
}

// A null browser stands for none found, which must give the default-browser line even though the
// geometry is valid.
struct line_case {
    const char* geometry;
    bool fullscreen;
    const char* browser;
    const char* line;
};

class opened_lines : public testing::TestWithParam<line_case> {};

TEST_P(opened_lines, say_how_the_player_was_opened) {
    const line_case& c = GetParam();
    launch_settings settings;
    settings.geometry = c.geometry;
    settings.geometry_given = true;
    settings.fullscreen = c.fullscreen;
    char line[160];
    format_opened_line(line, sizeof line, plan_app_window(settings), c.browser);
    EXPECT_STREQ(line, c.line);
}

// Full screen takes precedence in the wording: the second row has a valid size as well, yet its
// line leaves the numbers out. A geometry that cannot be parsed, such as "huge", is not repeated
// to the user.
INSTANTIATE_TEST_SUITE_P(line_table, opened_lines, testing::Values(
    line_case{"1280x720", false, "Microsoft Edge", "(opened as a 1280x720 app window in Microsoft Edge)\n"},
    line_case{"1280x720", true, "Chromium", "(opened as a full-screen app window in Chromium)\n"},
    line_case{"huge", false, "Google Chrome", "(opened as an app window in Google Chrome)\n"},
    line_case{"1280x720", false, nullptr, "(no app-window browser found; opened in the default browser)\n"}));

}  // namespace
