// orbalix-sports: serves the embedded Sports Replay page on 127.0.0.1 and
// opens it in the browser.
#include <cstdio>

#include "app_window.h"
#include "command_line.h"
#include "desktop.h"
#include "launch_url.h"
#include "platform.h"
#include "responder.h"
#include "screenshot.h"

// A plain start hands the URL to the default browser; a size or full screen
// asks for an app window, and the line under the banner says which it got.
static void open_player(const launch_settings& settings, const char* url) {
    const app_window window = plan_app_window(settings);
    if (!window.wanted) {
        open_in_browser(url);
        return;
    }
    if (settings.geometry_given && !window.sized)
        std::fprintf(stderr, "geometry %s is not WxH; the window keeps its default size\n", settings.geometry);
    const char* browser = open_app_window(window, url);
    if (browser == nullptr) open_in_browser(url);
    if (!settings.quiet) {
        char line[160];
        format_opened_line(line, sizeof line, window, browser);
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
}

static int serve(launch_settings settings) {
    if (!net_start()) {
        hold_own_console();
        return 1;
    }
    int bound_port = 0;
    socket_t listener = net_listen(settings.port, &bound_port);
    if (listener == no_socket) {
        char reason[256];
        std::fprintf(stderr, "bind/listen: %s\n", net_error_text(reason, sizeof reason));
        hold_own_console();
        return 1;
    }
    // With port 0 the system chose one; the URL must name the real one.
    settings.port = bound_port;

    char url[256];
    build_launch_url(url, sizeof url, settings);
    if (!settings.quiet) {
        char banner[512];
        format_banner(banner, sizeof banner, settings, url);
        std::fputs(banner, stdout);
    }
    // The banner must be visible before the browser and the loop start.
    std::fflush(stdout);
    if (settings.open_browser) open_player(settings, url);
    serve_forever(listener);
}

int main(int argc, char** argv) {
    const command_line_outcome outcome = parse_command_line(argc - 1, argv + 1);
    switch (outcome.step) {
        case next_step::finish:
            std::fputs(outcome.message, outcome.to_stderr ? stderr : stdout);
            return outcome.exit_code;
        case next_step::export_screenshot:
            return export_screenshot(outcome.screenshot_path, outcome.settings.theme);
        case next_step::serve:
            break;
    }
    return serve(outcome.settings);
}
