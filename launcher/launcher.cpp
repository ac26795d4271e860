// orbalix-sports: serves the embedded Sports Replay page on 127.0.0.1 and
// opens it in the default browser.
#include <cstdio>

#include "command_line.h"
#include "launch_url.h"
#include "platform.h"
#include "responder.h"
#include "screenshot.h"

static int serve(launch_settings settings) {
    if (!net_start()) {
        std::fputs("WSAStartup failed\n", stderr);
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
    if (settings.open_browser) open_in_browser(url);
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
