/*
 * Checks the two texts built from the launch settings, the page's address and the start banner.
 * Both are written into a buffer of the caller, and the settings only point to their strings,
 * which must outlive the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "launch_url.h"

namespace {

struct url_case {
    int port;
    const char* theme;
    bool fullscreen;
    const char* url;
};

class launch_url : public testing::TestWithParam<url_case> {};

TEST_P(launch_url, names_port_theme_and_fullscreen) {
    launch_settings settings;
    settings.port = GetParam().port;
    settings.theme = GetParam().theme;
    settings.fullscreen = GetParam().fullscreen;
    char url[256];
    build_launch_url(url, sizeof url, settings);
    EXPECT_STREQ(url, GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(cases, launch_url, testing::Values(
    url_case{8789, "nord", false, "http://127.0.0.1:8789/?theme=nord"},
    url_case{8789, "github-dark", true, "http://127.0.0.1:8789/?theme=github-dark&fullscreen"},
    url_case{65535, "vintage-radio", false, "http://127.0.0.1:65535/?theme=vintage-radio"}));

TEST(banner, is_two_lines_with_the_settings_and_url) {
    // The theme is left alone, so the github-dark in the expected text is the default of
    // launch_settings.
    launch_settings settings;
    settings.fullscreen = true;
    settings.geometry = "800x600";
    char banner[512];
    format_banner(banner, sizeof banner, settings, "http://127.0.0.1:1/?theme=github-dark&fullscreen");
    EXPECT_STREQ(banner,
                 "Sports Replay theme=github-dark geometry=800x600 fullscreen=1 "
                 "http://127.0.0.1:1/?theme=github-dark&fullscreen\n(Ctrl-C to stop)\n");
}

TEST(banner, cuts_at_the_buffer_instead_of_overrunning) {
    launch_settings settings;
    // Kept in a named variable because settings.geometry points into it until the banner has been
    // formatted.
    std::string long_geometry(600, 'x');
    settings.geometry = long_geometry.c_str();
    char banner[64];
    format_banner(banner, sizeof banner, settings, "u");
    // The 600 characters cannot fit in 64 bytes, so 63 are kept and the last byte is the closing
    // zero.
    EXPECT_EQ(std::string(banner).size(), sizeof banner - 1);
}

}  // namespace
