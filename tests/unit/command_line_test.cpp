/*
 * Runs the argument parser over small argument lists and compares what it returns: the next step,
 * and then either a message with its exit code and stream, the launch settings, or a screenshot
 * path. The tests reach it through one helper that keeps the latest arguments alive, so an outcome
 * has to be examined before the helper is called again. Tables hold the cases, one each for runs
 * that end with a message, refused ports and accepted settings. The theme list is checked on its
 * own at the end and also supplies part of the expected texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "themes.h"

namespace {

// No program name goes in front: the first element is already the first option, so the parser is
// given a count and array that start there.
command_line_outcome parse(std::vector<std::string> args) {
    static std::vector<std::string> kept;  // the outcome borrows from the arguments
    // This frees the strings behind the previous outcome, so its borrowed pointers must not be
    // read after another call.
    kept = std::move(args);
    // Only this array of pointers ends with the call; the characters stay in kept. The array has
    // no closing null, so the count alone bounds it, and it is 0 for an empty list.
    std::vector<char*> argv;
    for (auto& a : kept) argv.push_back(a.data());
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

const std::string themes = THEME_LIST;
// The texts are the program's own: --help's from the parser, the version from
// the project's one definition in the build.
const std::string usage = parse({"--help"}).message;
// The pieces are joined as adjacent literals, so the build must define ORBALIX_VERSION as a quoted
// string.
const std::string version = "sports " ORBALIX_VERSION " (ORBALIX player-019, 19/20)\n";

TEST(usage, names_the_program_its_options_and_the_themes) {
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the help begins with this line.
    EXPECT_EQ(usage.rfind("Usage: orbalix-sports [--theme NAME] [--geometry WxH] [--fullscreen]\n", 0), 0u);
    for (const char* option : {"--screenshot FILE.png", "--port N", "--no-open", "--verbose|--quiet", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_NE(usage.find("\nThemes (20): " + themes + "\nList themes: orbalix-sports --theme\n"), std::string::npos);
    EXPECT_EQ(usage.back(), '\n');
}

// What a command line that ends the run should give. In the table, exit code 0 goes with to_stderr
// false and 2 with true.
struct finish_case {
    std::vector<std::string> args;
    int exit_code;
    bool to_stderr;
    std::string message;
};

class finishes : public testing::TestWithParam<finish_case> {};

TEST_P(finishes, with_the_message_and_exit_code) {
    const finish_case& c = GetParam();
    command_line_outcome outcome = parse(c.args);
    EXPECT_EQ(outcome.step, next_step::finish);
    EXPECT_EQ(outcome.exit_code, c.exit_code);
    EXPECT_EQ(outcome.to_stderr, c.to_stderr);
    EXPECT_EQ(outcome.message, c.message);
}

// Arguments are read left to right and the first one that ends the run decides: --bogus before
// --help is an error, --help before --bogus is not. A --theme with nothing after it, or with
// something that starts with a dash, lists the themes, while --theme= counts as an empty and so
// invalid name.
INSTANTIATE_TEST_SUITE_P(option_table, finishes, testing::Values(
    finish_case{{"--help"}, 0, false, usage},
    finish_case{{"--version"}, 0, false, version},
    finish_case{{"--theme"}, 0, false, themes + "\n"},
    finish_case{{"--theme", "--quiet"}, 0, false, themes + "\n"},
    finish_case{{"--theme", "-x"}, 0, false, themes + "\n"},
    finish_case{{"--theme", "dark"}, 2, true, "invalid theme dark\nThemes (20): " + themes + "\n"},
    finish_case{{"--theme=Nord"}, 2, true, "invalid theme Nord\nThemes (20): " + themes + "\n"},
    finish_case{{"--theme="}, 2, true, "invalid theme \nThemes (20): " + themes + "\n"},
    finish_case{{"--geometry"}, 2, true, "--geometry needs WxH\n"},
    finish_case{{"--port"}, 2, true, "--port needs N\n"},
    finish_case{{"--screenshot"}, 2, true, "--screenshot needs FILE.png\n"},
    finish_case{{"--bogus", "--help"}, 2, true, "unknown option --bogus\n"},
    finish_case{{"--help", "--bogus"}, 0, false, usage},
    finish_case{{"--quiet", "--version"}, 0, false, version},
    finish_case{{"-h"}, 2, true, "unknown option -h\n"},
    finish_case{{"--theme", "nord", "--theme=vapor"}, 2, true, "invalid theme vapor\nThemes (20): " + themes + "\n"}));

// A port is a whole decimal number from 0 to 65535 and nothing else.
class bad_ports : public testing::TestWithParam<std::string> {};

TEST_P(bad_ports, are_refused_by_both_forms) {
    // An empty separate argument is still a value and gives "invalid port", unlike a missing one,
    // which gives "--port needs N". Likewise --quiet after --port is taken as the value and
    // refused.
    for (auto args : {std::vector<std::string>{"--port", GetParam()},
                      std::vector<std::string>{"--port=" + GetParam()}}) {
        command_line_outcome outcome = parse(args);
        EXPECT_EQ(outcome.step, next_step::finish);
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_TRUE(outcome.to_stderr);
        EXPECT_EQ(outcome.message, "invalid port " + GetParam() + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(option_table, bad_ports,
                         testing::Values("", "abc", "-1", "+80", " 80", "80x", "65536", "99999999999", "--quiet"));

struct settings_case {
    std::vector<std::string> args;
    launch_settings expected;
};

class settings_from : public testing::TestWithParam<settings_case> {};

TEST_P(settings_from, the_arguments) {
    command_line_outcome outcome = parse(GetParam().args);
    const launch_settings& got = outcome.settings;
    const launch_settings& expected = GetParam().expected;
    EXPECT_EQ(outcome.step, next_step::serve);
    // Compared as text, since the parsed pointer and the expected literal may be different
    // addresses.
    EXPECT_STREQ(got.theme, expected.theme);
    EXPECT_STREQ(got.geometry, expected.geometry);
    // Tells a geometry that was asked for from the default one. In the last row --fullscreen is
    // swallowed as the geometry's value, so this is true while fullscreen stays false.
    EXPECT_EQ(got.geometry_given, expected.geometry_given);
    EXPECT_EQ(got.fullscreen, expected.fullscreen);
    EXPECT_EQ(got.port, expected.port);
    EXPECT_EQ(got.open_browser, expected.open_browser);
    EXPECT_EQ(got.quiet, expected.quiet);
}

// theme, geometry, fullscreen, port, open_browser, quiet, geometry_given.
INSTANTIATE_TEST_SUITE_P(option_table, settings_from, testing::Values(
    // The defaults.
    settings_case{{}, {"github-dark", "1600x1100", false, 8789, true, false, false}},
    // Every option, in both forms where there are two; later ones win.
    settings_case{{"--theme", "nord", "--theme=dracula", "--geometry", "800x600", "--geometry=1x2", "--fullscreen",
                   "--port", "9000", "--port=9100", "--no-open", "--quiet", "--verbose", "--quiet"},
                  {"dracula", "1x2", true, 9100, false, true, true}},
    // A separate value is taken whatever it looks like.
    settings_case{{"--geometry", "--fullscreen", "--port", "0", "--port", "65535"},
                  {"github-dark", "--fullscreen", false, 65535, true, false, true}}));

TEST(screenshot, takes_the_path_and_stops_reading) {
    // Nothing after the path is looked at: nord does not replace the default theme and --bogus
    // raises no error.
    command_line_outcome outcome = parse({"--screenshot", "out.png", "--theme", "nord", "--bogus"});
    EXPECT_EQ(outcome.step, next_step::export_screenshot);
    EXPECT_STREQ(outcome.screenshot_path, "out.png");
    EXPECT_STREQ(outcome.settings.theme, "github-dark");

    // Options before --screenshot do count, so nord is kept here. An empty value after the equals
    // sign is accepted as a path.
    outcome = parse({"--theme=nord", "--screenshot=", "--bogus"});
    EXPECT_EQ(outcome.step, next_step::export_screenshot);
    EXPECT_STREQ(outcome.screenshot_path, "");
    EXPECT_STREQ(outcome.settings.theme, "nord");
}

TEST(screenshot, is_not_reached_after_an_error) {
    // The bad theme comes first and ends the run with code 2, so the screenshot is never
    // requested.
    command_line_outcome outcome = parse({"--theme", "nope", "--screenshot", "out.png"});
    EXPECT_EQ(outcome.step, next_step::finish);
    EXPECT_EQ(outcome.exit_code, 2);
}

TEST(theme_is_known, matches_whole_words_exactly) {
    for (const char* name : {"github-dark", "nord", "vintage-radio", "solarized-light"}) EXPECT_TRUE(theme_is_known(name)) << name;
    // "dark" and "github" are parts of a known name, and the last entry has a blank inside, so a
    // plain substring search of the list would not do.
    for (const char* name : {"", "dark", "github", "Nord", "nord ", " nord", "vintage-radio2", "github-dark one-dark"})
        EXPECT_FALSE(theme_is_known(name)) << name;
}

TEST(theme_list, holds_twenty_names_separated_by_single_blanks) {
    // Counting starts at 1 because n names have n - 1 blanks between them: 19 blanks make 20
    // words. That holds only with no double, leading or trailing blank, which the checks below
    // establish.
    int words = 1;
    for (char c : themes) words += c == ' ';
    EXPECT_EQ(words, 20);
    EXPECT_EQ(themes.find("  "), std::string::npos);
    EXPECT_NE(themes.front(), ' ');
    EXPECT_NE(themes.back(), ' ');
}

}  // namespace
