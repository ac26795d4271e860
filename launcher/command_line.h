// Turning the command line into settings, or into text to print and an exit code.
#pragma once

#include <cstddef>

struct launch_settings {
    const char* theme = "github-dark";
    const char* geometry = "1600x1100";
    bool fullscreen = false;
    int port = 8789;
    bool open_browser = true;
    bool quiet = false;
    bool geometry_given = false;  // only a geometry from the command line sizes a window
};

enum class next_step {
    serve,              // start the server with settings
    finish,             // print message and exit with exit_code
    export_screenshot,  // write the capture to screenshot_path
};

struct command_line_outcome {
    next_step step = next_step::serve;
    launch_settings settings;
    int exit_code = 0;
    bool to_stderr = false;
    char message[1024] = "";
    const char* screenshot_path = nullptr;
};

// args are the arguments after the program name.
command_line_outcome parse_command_line(int count, char* const* args);

// True when name is one of the words of THEME_LIST, exactly.
bool theme_is_known(const char* name);
