// Files on Windows, through the C run-time and the system's own calls.
#include "files.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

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
    // NUL, CON and the like; a name of a device is one in any folder.
    struct _stat found;
    return _stat(path, &found) == 0 && (found.st_mode & _S_IFMT) != _S_IFREG &&
           (found.st_mode & _S_IFMT) != _S_IFDIR;
}
