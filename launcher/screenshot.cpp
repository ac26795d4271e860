#include "screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "asset_store.h"

static int report_failure() {
    std::fprintf(stderr, "screenshot: %s\n", std::strerror(errno));
    return 1;
}

int export_screenshot(const char* path, const char* theme) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return report_failure();
    // A full disk shows up in the write or only in the close; either way the
    // file is not the capture, so no confirmation.
    bool written = std::fwrite(SCREENSHOT_PNG, 1, SCREENSHOT_PNG_SIZE, file) == SCREENSHOT_PNG_SIZE;
    int write_error = errno;
    if (std::fclose(file) != 0 || !written) {
        if (!written) errno = write_error;
        return report_failure();
    }
    std::printf("screenshot: %s (embedded demo-playing capture, theme=%s)\n", path, theme);
    return 0;
}
