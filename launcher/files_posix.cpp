// Files on Linux and macOS.
#include "files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int interrupts[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary that an interrupt removes, while guarding is set.
char guarded_name[temporary_name_size];
volatile std::sig_atomic_t guarding = 0;
// A second descriptor of the temporary. Its lock tells other exports that
// the temporary is in use, and outlives the file's close until the rename.
int claim = -1;

extern "C" void remove_on_interrupt(int signal) {
    if (guarding) unlink(guarded_name);
    // The process still ends as the signal would have ended it.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

void remove_temporary_on_interrupts() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction handler {};
    handler.sa_handler = remove_on_interrupt;
    sigemptyset(&handler.sa_mask);
    for (int signal : interrupts) sigaddset(&handler.sa_mask, signal);
    for (int signal : interrupts) {
        struct sigaction before {};
        // A signal ignored by whoever started us (nohup, a shell's background
        // job) stays ignored.
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(signal, &handler, nullptr);
    }
}

// Holds the interrupts back while a temporary comes or goes, so that one never
// finds the guarded name and the file apart; the mask before goes into before.
void hold_interrupts(sigset_t* before) {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : interrupts) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, before);
}

void release_interrupts(const sigset_t* before) {
    sigprocmask(SIG_SETMASK, before, nullptr);
}

// Whether name still names the file open as fd.
bool still_named(int fd, const char* name) {
    struct stat open_file;
    struct stat named;
    return fstat(fd, &open_file) == 0 && lstat(name, &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

void stop_guarding() {
    guarding = 0;
    if (claim >= 0) close(claim);
    claim = -1;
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

// Whether the file open as fd, size bytes long, holds the first size bytes
// of capture.
bool holds_beginning(int fd, std::size_t size, const unsigned char* capture) {
    unsigned char chunk[16384];
    std::size_t offset = 0;
    while (offset < size) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0 || offset + static_cast<std::size_t>(n) > size ||
            std::memcmp(chunk, capture + offset, static_cast<std::size_t>(n)) != 0)
            return false;
        offset += static_cast<std::size_t>(n);
    }
    return true;
}

// A new file at name for this export, claimed and guarded; nullptr with
// errno set when it cannot be made.
std::FILE* open_claimed(const char* name) {
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    // Another export that took it for a leftover in the moment before the
    // lock, and removed it, holds the lock until it is gone. Where the file
    // system has no locks, no other export removes it either.
    if (flock(fd, LOCK_EX) == 0 && !still_named(fd, name)) {
        close(fd);
        errno = EEXIST;
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        int saved = errno;
        close(fd);
        unlink(name);
        errno = saved;
        return nullptr;
    }
    claim = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::strncpy(guarded_name, name, sizeof guarded_name - 1);
    guarding = 1;
    return file;
}

}  // namespace

std::FILE* create_temporary(const char* name) {
    remove_temporary_on_interrupts();
    sigset_t before;
    hold_interrupts(&before);
    std::FILE* file = open_claimed(name);
    int saved = errno;
    release_interrupts(&before);
    errno = saved;
    return file;
}

int commit_temporary(std::FILE* file, const char* name, const char* target) {
    int error = std::fclose(file) == 0 ? 0 : errno;
    sigset_t before;
    hold_interrupts(&before);
    if (error == 0 && !replace_file(name, target)) error = errno;
    if (error != 0) unlink(name);
    stop_guarding();
    release_interrupts(&before);
    return error;
}

void discard_temporary(std::FILE* file, const char* name) {
    (void)std::fclose(file);  // the file goes anyway
    sigset_t before;
    hold_interrupts(&before);
    unlink(name);
    stop_guarding();
    release_interrupts(&before);
}

bool remove_abandoned_temporary(const char* name, const unsigned char* capture, std::size_t size) {
    int fd = open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // A running export holds the lock; a file system without locks tells
    // nothing, and then nothing is removed.
    struct stat found;
    bool abandoned = fstat(fd, &found) == 0 && S_ISREG(found.st_mode) &&
                     static_cast<std::size_t>(found.st_size) <= size && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                     holds_beginning(fd, static_cast<std::size_t>(found.st_size), capture) &&
                     still_named(fd, name) && unlink(name) == 0;
    close(fd);
    return abandoned;
}

int file_write_error(const char*, std::size_t) {
    return errno;
}

bool names_device(const char* path) {
    struct stat found;
    return stat(path, &found) == 0 && !S_ISREG(found.st_mode) && !S_ISDIR(found.st_mode);
}

const char* followed_links(const char* path, char* followed) {
    static_assert(temporary_name_size >= PATH_MAX, "realpath writes up to PATH_MAX bytes");
    struct stat found;
    if (lstat(path, &found) != 0 || !S_ISLNK(found.st_mode)) return path;
    return realpath(path, followed) != nullptr ? followed : path;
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
