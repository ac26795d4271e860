// Where the player is: the launch URL and the banner that shows it.
#pragma once

#include <cstddef>

#include "command_line.h"

// http://127.0.0.1:PORT/?theme=NAME, with "&fullscreen" when asked for.
void build_launch_url(char* buffer, std::size_t size, const launch_settings& settings);

// The two-line banner naming the settings and the URL.
void format_banner(char* buffer, std::size_t size, const launch_settings& settings, const char* url);
