// Winsock 2 for Windows.
#include "platform.h"

#include <ws2tcpip.h>
#include <windows.h>

#include <cstdio>

const socket_t no_socket = INVALID_SOCKET;

// Sockets must not be inherited by the browser we start, and must never
// block the loop.
static bool make_private_nonblocking(SOCKET s) {
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}

bool net_start() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) == 0) return true;
    std::fputs("WSAStartup failed\n", stderr);
    return false;
}

socket_t net_listen(int port, int* bound_port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) return no_socket;
    // SO_REUSEADDR would let another program bind the same port and take our
    // connections; exclusive use makes a second instance fail instead.
    BOOL one = TRUE;
    setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&one), sizeof one);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(port));
    int length = sizeof address;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR ||
        listen(s, SOMAXCONN) == SOCKET_ERROR ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == SOCKET_ERROR ||
        !make_private_nonblocking(s)) {
        int saved = WSAGetLastError();
        closesocket(s);
        WSASetLastError(saved);
        return no_socket;
    }
    *bound_port = ntohs(address.sin_port);
    return s;
}

socket_t net_accept(socket_t listener) {
    // An accepted socket inherits the listener's non-blocking mode.
    SOCKET s;
    do {
        s = accept(listener, nullptr, nullptr);
        // A client that gave up before we took its connection is no failure.
    } while (s == INVALID_SOCKET && WSAGetLastError() == WSAECONNRESET);
    if (s != INVALID_SOCKET)
        SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    return s;
}

long net_recv(socket_t s, void* buffer, std::size_t length) {
    return recv(s, static_cast<char*>(buffer), static_cast<int>(length), 0);
}

long net_send_pair(socket_t s, const void* first, std::size_t first_length,
                   const void* second, std::size_t second_length) {
    WSABUF parts[2] = {{static_cast<ULONG>(first_length), static_cast<char*>(const_cast<void*>(first))},
                       {static_cast<ULONG>(second_length), static_cast<char*>(const_cast<void*>(second))}};
    DWORD sent = 0;
    if (WSASend(s, parts, 2, &sent, 0, nullptr, nullptr) == SOCKET_ERROR) return -1;
    return static_cast<long>(sent);
}

// Windows' TransmitFile wants a file on disk, and nothing is written to disk.
const response_file no_response_file = -1;

response_file net_response_file(const void*, std::size_t, const void*, std::size_t) {
    return no_response_file;
}

long net_send_file(socket_t, response_file, std::size_t, std::size_t) {
    return -1;
}

bool net_would_block() {
    int code = WSAGetLastError();
    return code == WSAEWOULDBLOCK || code == WSAEINTR;
}

bool net_out_of_descriptors() {
    int code = WSAGetLastError();
    return code == WSAEMFILE || code == WSAENOBUFS;
}

void net_shutdown_send(socket_t s) {
    shutdown(s, SD_SEND);
}

void net_close(socket_t s) {
    closesocket(s);
}

int net_poll(poll_entry* entries, std::size_t count, int timeout_ms) {
    return WSAPoll(entries, static_cast<ULONG>(count), timeout_ms);
}

// Windows' own texts for the Winsock errors that opening the listener can
// give, for a system that has none of its own (Wine has none for most).
namespace {

struct winsock_text {
    int code;
    const char* text;
};

const winsock_text winsock_texts[] = {
    {WSAEACCES, "An attempt was made to access a socket in a way forbidden by its access permissions."},
    {WSAEINVAL, "An invalid argument was supplied."},
    {WSAEMFILE, "Too many open sockets."},
    {WSAEAFNOSUPPORT, "An address incompatible with the requested protocol was used."},
    {WSAEADDRINUSE, "Only one usage of each socket address (protocol/network address/port) is normally permitted."},
    {WSAEADDRNOTAVAIL, "The requested address is not valid in its context."},
    {WSAENETDOWN, "A socket operation encountered a dead network."},
    {WSAENOBUFS, "An operation on a socket could not be performed because the system lacked sufficient buffer "
                 "space or because a queue was full."},
    {WSANOTINITIALISED, "Either the application has not called WSAStartup, or WSAStartup failed."},
};

}  // namespace

const char* net_error_text(char* buffer, std::size_t size) {
    int code = WSAGetLastError();
    buffer[0] = '\0';
    DWORD written = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   static_cast<DWORD>(code), 0, buffer, static_cast<DWORD>(size), nullptr);
    // The system's text ends in CR LF.
    while (written > 0 && (buffer[written - 1] == '\n' || buffer[written - 1] == '\r' ||
                           buffer[written - 1] == ' '))
        buffer[--written] = '\0';
    if (written > 0) return buffer;
    for (const winsock_text& known : winsock_texts)
        if (known.code == code) {
            std::snprintf(buffer, size, "%s", known.text);
            return buffer;
        }
    std::snprintf(buffer, size, "error %d", code);
    return buffer;
}

std::size_t net_connection_limit(std::size_t wanted) {
    // Windows sets no per-process limit on sockets.
    return wanted;
}

long long monotonic_ms() {
    return static_cast<long long>(GetTickCount64());
}

void pause_ms(int ms) {
    Sleep(static_cast<DWORD>(ms));
}
