// Files on Windows, through the C run-time and the system's own calls.
#include "files.h"

#include <windows.h>

#include <cerrno>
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

int file_write_error() {
    // msvcrt reports a full disk as EINVAL; the system's own error tells it apart.
    DWORD code = GetLastError();
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) return ENOSPC;
    return errno;
}

bool names_device(const char* path) {
    // NUL, CON and the like; a name of a device is one in any folder.
    struct _stat found;
    return _stat(path, &found) == 0 && (found.st_mode & _S_IFMT) != _S_IFREG &&
           (found.st_mode & _S_IFMT) != _S_IFDIR;
}
