// BSD sockets for Linux and macOS.
#include "platform.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#ifdef __linux__
#include <sys/mman.h>
#include <sys/sendfile.h>
#endif
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

const socket_t no_socket = -1;

#ifdef MSG_NOSIGNAL
static const int send_flags = MSG_NOSIGNAL;
#else
static const int send_flags = 0;  // macOS: SO_NOSIGPIPE is set on each socket instead
#endif

// Sockets must not leak into the browser we start, and must never block the loop.
static bool make_private_nonblocking(int s) {
    int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    if (fcntl(s, F_SETFD, FD_CLOEXEC) < 0) return false;
#ifdef SO_NOSIGPIPE
    // Without this, a send to a peer that has closed raises SIGPIPE, which by default ends the
    // process; with it the send fails with EPIPE.
    int one = 1;
    setsockopt(s, SOL_SOCKET, SO_NOSIGPIPE, &one, sizeof one);
#endif
    return true;
}

bool net_start() {
    return true;
}

socket_t net_listen(int port, int* bound_port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return no_socket;
    int one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);  // a restart may bind at once

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<unsigned short>(port));
    socklen_t length = sizeof address;
    // The chain stops at the first call that fails, so errno belongs to that one. getsockname
    // overwrites address, so a requested port 0 is the real port when read below.
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || listen(s, SOMAXCONN) < 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) < 0 ||
        !make_private_nonblocking(s)) {
        // close may change errno, and the caller prints the reason through net_error_text, which
        // reads it.
        int saved = errno;
        close(s);
        errno = saved;
        return no_socket;
    }
    *bound_port = ntohs(address.sin_port);
    return s;
}

socket_t net_accept(socket_t listener) {
    int s;
    do {
#ifdef __linux__
        // Sets both flags as the socket is made, leaving no moment in which a started program
        // could inherit it.
        s = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
#else
        s = accept(listener, nullptr, nullptr);
        if (s >= 0 && !make_private_nonblocking(s)) {
            close(s);
            return no_socket;
        }
#endif
        // A client that gave up before we took its connection is no failure.
    } while (s < 0 && (errno == ECONNABORTED || errno == EPROTO));
    // A failed accept gives -1, the same value as no_socket, with errno left for net_would_block
    // and net_out_of_descriptors.
    return s;
}

long net_recv(socket_t s, void* buffer, std::size_t length) {
    return recv(s, buffer, length, 0);
}

long net_send_pair(socket_t s, const void* first, std::size_t first_length,
                   const void* second, std::size_t second_length) {
    // The result may fall short of both lengths: with a first part of 200 bytes, 250 means that
    // part went out whole and 50 bytes of the second.
    iovec parts[2] = {{const_cast<void*>(first), first_length},
                      {const_cast<void*>(second), second_length}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    return sendmsg(s, &message, send_flags);
}

#ifdef __linux__
const response_file no_response_file = -1;

static bool write_all(int file, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    // write may take fewer bytes than offered: 10 of 30 moves at on by 10 and leaves 20 for the
    // next round. A size of 0 succeeds without writing.
    for (std::size_t left = size; left > 0;) {
        ssize_t n = write(file, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

response_file net_response_file(const void* first, std::size_t first_size, const void* second,
                                std::size_t second_size) {
    // sendfile has no MSG_NOSIGNAL: a client gone mid-response must not end
    // the server. The browser we start gets the default back.
    std::signal(SIGPIPE, SIG_IGN);
    int file = memfd_create("response", MFD_CLOEXEC);
    if (file < 0) return no_response_file;
    // Each write continues where the last ended, so the second part starts at offset first_size.
    if (!write_all(file, first, first_size) || !write_all(file, second, second_size)) {
        close(file);
        return no_response_file;
    }
    return file;
}

long net_send_file(socket_t s, response_file file, std::size_t offset, std::size_t length) {
    // Given its own offset, sendfile leaves the file's position alone, so one file can serve
    // several connections, each at its own point.
    off_t from = static_cast<off_t>(offset);
    return sendfile(s, file, &from, length);
}
#else
const response_file no_response_file = -1;

response_file net_response_file(const void*, std::size_t, const void*, std::size_t) {
    return no_response_file;
}

long net_send_file(socket_t, response_file, std::size_t, std::size_t) {
    errno = EBADF;
    return -1;
}
#endif

// Reads errno, so ask before another call can change it. An interrupted call counts as well, since
// it can simply be tried again.
bool net_would_block() {
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

bool net_out_of_descriptors() {
    return errno == EMFILE || errno == ENFILE;
}

void net_shutdown_send(socket_t s) {
    shutdown(s, SHUT_WR);
}

void net_close(socket_t s) {
    close(s);
}

int net_poll(poll_entry* entries, std::size_t count, int timeout_ms) {
    return poll(entries, static_cast<nfds_t>(count), timeout_ms);
}

const char* net_error_text(char* buffer, std::size_t size) {
    std::snprintf(buffer, size, "%s", std::strerror(errno));
    return buffer;
}

std::size_t net_connection_limit(std::size_t wanted) {
    // The standard streams, the listener, and a few that the C library or a
    // sanitizer may open.
    constexpr rlim_t reserved = 8;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= wanted + reserved)
        return wanted;
    // With 1000 wanted, a limit of 256 gives 248; a limit of 8 or less still gives 1 rather than
    // wrapping below zero.
    return limit.rlim_cur > reserved ? static_cast<std::size_t>(limit.rlim_cur - reserved) : 1;
}

long long monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void pause_ms(int ms) {
    // tv_nsec must stay below one second, hence the split: 1500 ms becomes 1 s and 500000000 ns. A
    // signal can end the sleep early.
    timespec span{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&span, nullptr);
}
