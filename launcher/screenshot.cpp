#include "screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "asset_store.h"
#include "files.h"

static int report_failure(int error) {
    std::fprintf(stderr, "screenshot: %s\n", std::strerror(error));
    return 1;
}

// Temporary names tried before giving up on the folder.
constexpr unsigned temporary_attempts = 100;

// A new file beside path (the same folder, so the rename stays on one file
// system), its name written into name. A name held by what an interrupted
// export left behind is taken back.
static std::FILE* create_temporary_beside(const char* path, char* name) {
    for (unsigned attempt = 0; attempt < temporary_attempts; ++attempt) {
        int n = std::snprintf(name, temporary_name_size, "%s.%u.part", path, attempt);
        if (n < 0 || static_cast<std::size_t>(n) >= temporary_name_size) {
            errno = ENAMETOOLONG;
            return nullptr;
        }
        std::FILE* file = create_temporary(name);
        if (file == nullptr && errno == EEXIST) {
            if (remove_abandoned_temporary(name, SCREENSHOT_PNG, SCREENSHOT_PNG_SIZE))
                file = create_temporary(name);
            else
                errno = EEXIST;
        }
        if (file != nullptr || errno != EEXIST) return file;
    }
    return nullptr;
}

// Writes the capture into file, named name, to its end; 0, or the error
// number. A full disk shows up in the write or only in the flush.
static int write_capture(std::FILE* file, const char* name) {
    bool written = std::fwrite(SCREENSHOT_PNG, 1, SCREENSHOT_PNG_SIZE, file) == SCREENSHOT_PNG_SIZE &&
                   std::fflush(file) == 0;
    return written ? 0 : file_write_error(name, SCREENSHOT_PNG_SIZE);
}

int export_screenshot(const char* path, const char* theme) {
    // An empty path names no file, and no folder to put one in.
    if (path[0] == '\0') return report_failure(ENOENT);
    // With the capture on standard output, the confirmation keeps out of it.
    // Written there through the program's own stream, which may be a socket
    // that no name opens again.
    const bool to_output = names_standard_output(path);
    int error = 0;
    if (to_output) {
        error = write_capture(binary_standard_output(), path);
    } else if (names_device(path)) {
        // A device or a pipe takes the bytes as they come; it cannot be replaced.
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr) return report_failure(errno);
        error = write_capture(file, path);
        if (std::fclose(file) != 0 && error == 0) error = file_write_error(path, SCREENSHOT_PNG_SIZE);
    } else {
        // The capture goes to a file of its own first and takes the target's
        // name only once it is complete, so a full disk, a failed write or an
        // interrupt never leaves a cut capture, nor destroys a file that was there.
        // A link stays a link and what it points to gets the capture, as a
        // write into it would: /dev/stderr names where standard error goes.
        char followed[temporary_name_size];
        const char* target = followed_links(path, followed);
        char temporary[temporary_name_size];
        std::FILE* file = create_temporary_beside(target, temporary);
        if (file == nullptr) return report_failure(errno);
        error = write_capture(file, temporary);
        if (error == 0)
            error = commit_temporary(file, temporary, target);
        else
            discard_temporary(file, temporary);
    }
    if (error != 0) return report_failure(error);
    std::fprintf(to_output ? stderr : stdout, "screenshot: %s (embedded demo-playing capture, theme=%s)\n", path,
                 theme);
    return 0;
}
