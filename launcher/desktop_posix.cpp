// The desktop on Linux and macOS: xdg-open or open, and Chromium-family
// browsers started with an argument vector, never through a shell.
#include "desktop.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

struct browser {
    const char* program;  // looked up on PATH; on macOS the application bundle
    const char* name;
};

#ifdef __APPLE__
const browser app_window_browsers[] = {
    {"/Applications/Google Chrome.app", "Google Chrome"},
    {"/Applications/Microsoft Edge.app", "Microsoft Edge"},
};
#else
const browser app_window_browsers[] = {
    {"chromium", "Chromium"},
    {"google-chrome", "Google Chrome"},
    {"microsoft-edge", "Microsoft Edge"},
};
#endif

// Starts program with argv and leaves it running on its own; false when it
// could not be started.
bool spawn_detached(const char* program, char* const* argv) {
    // Children are reaped by the system, so a browser never lingers as a
    // zombie; the child itself gets the defaults back (SIGPIPE too, which the
    // server ignores), as shell scripts expect.
    std::signal(SIGCHLD, SIG_IGN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // The browser's chatter stays out of the launcher's console.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    pid_t child;
    bool started = posix_spawnp(&child, program, &actions, &attributes, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return started;
}

bool is_there(const char* path, bool as_program) {
    struct stat status;
    if (stat(path, &status) != 0) return false;
    return as_program ? S_ISREG(status.st_mode) && access(path, X_OK) == 0 : S_ISDIR(status.st_mode);
}

// The full path of program in a folder on PATH, into found.
bool find_on_path(const char* program, char* found, std::size_t size) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) path = "/usr/local/bin:/usr/bin:/bin";
    while (*path != '\0') {
        std::size_t length = std::strcspn(path, ":");
        // An empty entry would mean the current folder: not a place to start a browser from.
        if (length > 0) {
            int written = std::snprintf(found, size, "%.*s/%s", static_cast<int>(length), path, program);
            if (written > 0 && static_cast<std::size_t>(written) < size && is_there(found, true)) return true;
        }
        path += length;
        if (*path == ':') ++path;
    }
    return false;
}

const browser* find_browser(char* found, std::size_t size) {
    for (const browser& candidate : app_window_browsers) {
#ifdef __APPLE__
        std::snprintf(found, size, "%s", candidate.program);
        if (is_there(found, false)) return &candidate;
#else
        if (find_on_path(candidate.program, found, size)) return &candidate;
#endif
    }
    return nullptr;
}

// The window's own browser profile, in the user's cache folder, or in a new
// private temporary folder when there is no home.
bool profile_folder(char* folder, std::size_t size) {
    const char* home = std::getenv("HOME");
    const char* cache = std::getenv("XDG_CACHE_HOME");
    char base[1024];
#ifdef __APPLE__
    cache = nullptr;
    const char* cache_in_home = "Library/Caches";
#else
    const char* cache_in_home = ".cache";
#endif
    int written;
    if (cache != nullptr && cache[0] == '/')
        written = std::snprintf(base, sizeof base, "%s", cache);
    else if (home != nullptr && home[0] == '/')
        written = std::snprintf(base, sizeof base, "%s/%s", home, cache_in_home);
    else {
        const char* temporary = std::getenv("TMPDIR");
        if (temporary == nullptr || temporary[0] != '/') temporary = "/tmp";
        written = std::snprintf(folder, size, "%s/orbalix-sports-app-window-XXXXXX", temporary);
        return written > 0 && static_cast<std::size_t>(written) < size && mkdtemp(folder) != nullptr;
    }
    if (written <= 0 || static_cast<std::size_t>(written) >= sizeof base) return false;
    written = std::snprintf(folder, size, "%s/orbalix-sports", base);
    if (written <= 0 || static_cast<std::size_t>(written) >= size) return false;
    // Folders that exist already are fine; the browser reports any other trouble itself.
    mkdir(base, 0700);
    mkdir(folder, 0700);
    std::strncat(folder, "/app-window", size - std::strlen(folder) - 1);
    return true;
}

}  // namespace

void hold_own_console() {}

void open_in_browser(const char* url) {
#ifdef __APPLE__
    const char* opener = "open";
#else
    const char* opener = "xdg-open";
#endif
    char* argv[] = {const_cast<char*>(opener), const_cast<char*>(url), nullptr};
    // A missing opener or a failed start is ignored: the banner shows the URL.
    (void)spawn_detached(opener, argv);
}

const char* open_app_window(const app_window& window, const char* url) {
    char program[1024];
    char folder[1024];
    app_window_arguments arguments;
    const browser* found = find_browser(program, sizeof program);
    if (found == nullptr || !profile_folder(folder, sizeof folder) ||
        !build_app_window_arguments(&arguments, window, url, folder))
        return nullptr;

    char* argv[sizeof arguments.list / sizeof arguments.list[0] + 5];
    int count = 0;
#ifdef __APPLE__
    // A new instance of the application, whatever instance already runs.
    const char* starter = "open";
    argv[count++] = const_cast<char*>(starter);
    argv[count++] = const_cast<char*>("-na");
    argv[count++] = program;
    argv[count++] = const_cast<char*>("--args");
#else
    const char* starter = program;
    argv[count++] = program;
#endif
    for (int i = 0; i < arguments.count; ++i) argv[count++] = const_cast<char*>(arguments.list[i]);
    argv[count] = nullptr;
    return spawn_detached(starter, argv) ? found->name : nullptr;
}
