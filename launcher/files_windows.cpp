// Files on Windows, through the C run-time and the system's own calls.
#include "files.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "device_names.h"

namespace {

bool is_read_only_file(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool equal_ignoring_case(const char* a, const char* b) {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_EQUAL;
}

// Whether the last part of path is name (CONOUT$, say), which names a
// console device wherever it stands.
bool last_part_is(const char* path, const char* name) {
    const char* last = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') last = p + 1;
    return equal_ignoring_case(last, name);
}

}  // namespace

std::FILE* create_new_file(const char* name) {
    int fd = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        int saved = errno;
        _close(fd);
        errno = saved;
    }
    return file;
}

bool replace_file(const char* from, const char* to) {
    // Windows' own tools refuse a read-only target; the rename alone would
    // replace it under Wine.
    if (is_read_only_file(to)) {
        errno = EACCES;
        return false;
    }
    // Unlike the C run-time's rename, this replaces a file already there.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING)) return true;
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
        default: errno = EACCES; break;
    }
    return false;
}

// Whether the volume that holds name has less than needed bytes free.
static bool short_of_room(const char* name, std::size_t needed) {
    char folder[MAX_PATH + 1] = "";
    const char* end = std::strrchr(name, '\\');
    const char* slash = std::strrchr(name, '/');
    if (slash != nullptr && (end == nullptr || slash > end)) end = slash;
    if (end != nullptr && static_cast<std::size_t>(end - name) < MAX_PATH)
        std::memcpy(folder, name, static_cast<std::size_t>(end - name) + 1);
    ULARGE_INTEGER free_bytes;
    return GetDiskFreeSpaceExA(folder[0] != '\0' ? folder : nullptr, &free_bytes, nullptr, nullptr) &&
           free_bytes.QuadPart < needed;
}

int file_write_error(const char* name, std::size_t needed) {
    int error = errno;
    DWORD code = GetLastError();
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) return ENOSPC;
    // A write cut short by a full disk can come back as EINVAL with no system
    // error at all (under Wine); the free space tells it apart.
    if (error == EINVAL && short_of_room(name, needed)) return ENOSPC;
    return error;
}

bool names_device(const char* path) {
    // NUL, CON and the like name a device in any folder, and the device space
    // (\\.\) holds nothing but devices; neither can be replaced.
    if (windows_device_name(path) || std::strncmp(path, "\\\\.\\", 4) == 0 || last_part_is(path, "CONOUT$") ||
        last_part_is(path, "CONIN$"))
        return true;
    struct _stat found;
    return _stat(path, &found) == 0 && (found.st_mode & _S_IFMT) != _S_IFREG &&
           (found.st_mode & _S_IFMT) != _S_IFDIR;
}

bool names_standard_output(const char* path) {
    // The console is where the output goes when it goes to no file or pipe.
    char device[5];
    const bool console = (windows_device_name(path, device) && std::strcmp(device, "CON") == 0) ||
                         last_part_is(path, "CONOUT$");
    return console && GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR;
}

std::FILE* binary_standard_output() {
    // A console stream is text, and would turn the capture's line feeds into CR LF.
    (void)_setmode(_fileno(stdout), _O_BINARY);  // a stream that cannot be set is written as it is
    return stdout;
}
