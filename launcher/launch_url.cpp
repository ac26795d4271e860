/*
 * Formats the launch address and the start banner from the settings into the caller's buffers;
 * snprintf cuts what does not fit and still ends the text.
 */
#include "launch_url.h"

#include <cstdio>

void build_launch_url(char* buffer, std::size_t size, const launch_settings& settings) {
    std::snprintf(buffer, size, "http://127.0.0.1:%d/?theme=%s%s", settings.port, settings.theme,
                  settings.fullscreen ? "&fullscreen" : "");
}

void format_banner(char* buffer, std::size_t size, const launch_settings& settings, const char* url) {
    std::snprintf(buffer, size, "Sports Replay theme=%s geometry=%s fullscreen=%d %s\n(Ctrl-C to stop)\n",
                  settings.theme, settings.geometry, settings.fullscreen ? 1 : 0, url);
}
