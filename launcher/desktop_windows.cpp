// The desktop on Windows: the console window, start for the default browser,
// and Edge or Chrome started directly as an app window.
#include "desktop.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

struct browser {
    const wchar_t* program;
    const char* name;
};

// Edge comes with every Windows 10 and 11.
const browser app_window_browsers[] = {
    {L"msedge.exe", "Microsoft Edge"},
    {L"chrome.exe", "Google Chrome"},
};

bool is_file(const wchar_t* path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Where the browser's installer registered it under App Paths, the place
// where Windows itself looks a program up, per user first.
bool registered_path(const wchar_t* program, wchar_t* found, DWORD chars) {
    wchar_t key[128] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
    std::wcsncat(key, program, 127 - std::wcslen(key));
    const HKEY roots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    for (HKEY root : roots) {
        DWORD bytes = chars * sizeof(wchar_t);
        if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, found, &bytes) == ERROR_SUCCESS &&
            is_file(found))
            return true;
    }
    return false;
}

// UTF-8 keeps the pure command builder in plain chars while any user or
// folder name survives the trip.
bool to_utf8(const wchar_t* text, char* buffer, int size) {
    return WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, size, nullptr, nullptr) > 0;
}

}  // namespace

void hold_own_console() {
    DWORD processes[2];
    // Only this process on the console: nobody started us from a shell.
    if (GetConsoleProcessList(processes, 2) != 1) return;
    std::fputs("Press Enter to close this window.\n", stderr);
    (void)std::getchar();
}

void open_in_browser(const char* url) {
    // The empty quoted title keeps start from taking the URL as one; the quotes
    // around the URL keep cmd from reading its "&".
    char command[512];
    std::snprintf(command, sizeof command, "start \"\" \"%s\"", url);
    // The interpreter's result is ignored: the banner shows the URL.
    (void)std::system(command);
}

const char* open_app_window(const app_window& window, const char* url) {
    wchar_t program[MAX_PATH + 1];
    const browser* found = nullptr;
    for (const browser& candidate : app_window_browsers) {
        if (registered_path(candidate.program, program, MAX_PATH + 1)) {
            found = &candidate;
            break;
        }
    }
    if (found == nullptr) return nullptr;

    // The window's own profile lives in the user's temporary folder.
    wchar_t folder[MAX_PATH + 32];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return nullptr;
    std::wcscat(folder, L"orbalix-sports-app-window");

    char program_text[4 * MAX_PATH];
    char folder_text[4 * (MAX_PATH + 32)];
    char command[4096];
    wchar_t wide_command[4096];
    if (!to_utf8(program, program_text, sizeof program_text) || !to_utf8(folder, folder_text, sizeof folder_text) ||
        !build_windows_command(command, sizeof command, program_text, window, url, folder_text) ||
        MultiByteToWideChar(CP_UTF8, 0, command, -1, wide_command, 4096) == 0)
        return nullptr;

    // Started directly, not through cmd: nothing in the text is read by a shell,
    // and the browser inherits none of our handles.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program, wide_command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return nullptr;
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return found->name;
}
