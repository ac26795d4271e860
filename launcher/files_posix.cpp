// Files on Linux and macOS.
#include "files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* create_new_file(const char* name) {
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        int saved = errno;
        close(fd);
        errno = saved;
    }
    return file;
}

bool replace_file(const char* from, const char* to) {
    // A rename would replace a file that may not be written into, and one
    // read-only for everybody, as Windows refuses its read-only files even to
    // an administrator.
    struct stat target;
    if (stat(to, &target) == 0 &&
        (access(to, W_OK) != 0 || (target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
        errno = EACCES;
        return false;
    }
    return std::rename(from, to) == 0;
}

int file_write_error(const char*, std::size_t) {
    return errno;
}

bool names_device(const char* path) {
    struct stat found;
    return stat(path, &found) == 0 && !S_ISREG(found.st_mode) && !S_ISDIR(found.st_mode);
}

bool names_standard_output(const char* path) {
    struct stat target;
    struct stat output;
    return stat(path, &target) == 0 && fstat(STDOUT_FILENO, &output) == 0 && target.st_dev == output.st_dev &&
           target.st_ino == output.st_ino;
}

std::FILE* binary_standard_output() {
    return stdout;
}
