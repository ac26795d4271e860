// Files on Windows, through the C run-time and the system's own calls.
#include "files.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "device_names.h"

namespace {

// Whether the temporary is marked for deletion, which the system carries out
// with its last handle however the process ends, even killed.
bool marked = false;
// Set during the two moments the temporary is there unmarked: as it is made,
// and as it is put in place.
volatile LONG unmarked = 0;

bool mark_for_deletion(HANDLE file, bool on) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = on ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// Ctrl-C and a closed console end the process, and the temporary with it;
// while it is there unmarked, the end waits for that moment to pass.
BOOL WINAPI end_when_marked(DWORD) {
    while (InterlockedCompareExchange(&unmarked, 0, 0) != 0) Sleep(1);
    return FALSE;
}

int error_number(DWORD code) {
    switch (code) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_INVALID_NAME: return EINVAL;
        default: return EACCES;
    }
}

HANDLE handle_of(std::FILE* file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

bool is_read_only_file(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Whether the open file, size bytes long, holds the first size bytes of capture.
bool holds_beginning(HANDLE file, std::size_t size, const unsigned char* capture) {
    unsigned char chunk[16384];
    std::size_t offset = 0;
    while (offset < size) {
        DWORD n = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &n, nullptr) || n == 0 || offset + n > size ||
            std::memcmp(chunk, capture + offset, n) != 0)
            return false;
        offset += n;
    }
    return true;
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

std::FILE* create_temporary(const char* name) {
    // Without the handler, a Ctrl-C at an unmarked moment can leave the
    // temporary behind for the next export to take back.
    static bool handler_set = false;
    if (!handler_set) handler_set = SetConsoleCtrlHandler(end_when_marked, TRUE) != 0;
    // Shared for deletion, so that it can be renamed while it is open; a
    // running export has it open for writing, which is how others tell.
    InterlockedExchange(&unmarked, 1);
    HANDLE handle = CreateFileA(name, GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        InterlockedExchange(&unmarked, 0);
        errno = error_number(GetLastError());
        return nullptr;
    }
    // A file system that cannot mark it still takes the export; an
    // interrupted one then leaves the temporary for the next to take back.
    marked = mark_for_deletion(handle, true);
    InterlockedExchange(&unmarked, 0);
    int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (file == nullptr) {
        if (fd < 0)
            CloseHandle(handle);
        else
            _close(fd);
        if (!marked) DeleteFileA(name);
        errno = EACCES;
    }
    return file;
}

int commit_temporary(std::FILE* file, const char* name, const char* target) {
    // Windows' own tools refuse a read-only target; the rename alone would
    // replace it under Wine.
    int error = is_read_only_file(target) ? EACCES : 0;
    if (error == 0) {
        InterlockedExchange(&unmarked, 1);
        HANDLE handle = handle_of(file);
        if (marked && !mark_for_deletion(handle, false)) {
            error = EACCES;
        } else if (!MoveFileExA(name, target, MOVEFILE_REPLACE_EXISTING)) {
            error = error_number(GetLastError());
            if (marked) mark_for_deletion(handle, true);
        }
        InterlockedExchange(&unmarked, 0);
    }
    // Every byte went out with the flush before; the close has nothing left
    // that could fail.
    (void)std::fclose(file);
    if (error != 0 && !marked) DeleteFileA(name);
    return error;
}

void discard_temporary(std::FILE* file, const char* name) {
    (void)std::fclose(file);  // the file goes anyway
    if (!marked) DeleteFileA(name);
}

bool remove_abandoned_temporary(const char* name, const unsigned char* capture, std::size_t size) {
    // Opened for this export alone, which fails while any other has it open.
    HANDLE handle = CreateFileA(name, GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION found;
    bool abandoned = GetFileInformationByHandle(handle, &found) &&
                     (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
                     found.nFileSizeHigh == 0 && found.nFileSizeLow <= size &&
                     holds_beginning(handle, found.nFileSizeLow, capture) && mark_for_deletion(handle, true);
    CloseHandle(handle);
    return abandoned;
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

const char* followed_links(const char* path, char*) {
    // Links are rare on Windows; a target that is one is replaced like a file.
    return path;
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
