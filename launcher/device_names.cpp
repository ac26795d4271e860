/*
 * Tests whether a path's last part is a reserved device name, by text alone and without touching
 * the file system: it cuts the path down to the bare name, then compares that in capitals.
 */
#include "device_names.h"

#include <cctype>
#include <cstddef>
#include <cstring>

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

bool windows_device_name(const char* path, char* device) {
    // A share (\\server\share\...) or the device space (\\.\...) is no file
    // name that Windows reads this way.
    if (is_separator(path[0]) && is_separator(path[1])) return false;
    const char* start = path;
    // Skipping the drive lets C:con be seen as con; the cut at the colon below would otherwise
    // leave just C.
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') start = path + 2;
    for (const char* p = start; *p != '\0'; ++p)
        if (is_separator(*p)) start = p + 1;
    // For nul .txt this gives 4, and dropping the blank leaves 3.
    std::size_t length = std::strcspn(start, ".:");
    while (length > 0 && start[length - 1] == ' ') --length;

    char name[5] = "";
    if (length == 3 || length == 4) {
        for (std::size_t i = 0; i < length; ++i) name[i] = upper(start[i]);
        name[length] = '\0';
    }
    static const char* const plain[] = {"CON", "PRN", "AUX", "NUL"};
    bool found = false;
    if (length == 3) {
        for (const char* candidate : plain) found = found || std::strcmp(name, candidate) == 0;
    } else if (length == 4) {
        found = (std::strncmp(name, "COM", 3) == 0 || std::strncmp(name, "LPT", 3) == 0) && name[3] >= '1' &&
                name[3] <= '9';
    }
    // All five bytes are copied, the final zero included; without a match device stays untouched.
    if (found && device != nullptr) std::memcpy(device, name, sizeof name);
    return found;
}
