// The one place that knows which platform it is on: sockets, readiness and
// the system's error text.
#pragma once

#include <cstddef>

#ifdef _WIN32
#include <winsock2.h>
using socket_t = SOCKET;
using poll_entry = WSAPOLLFD;
#else
#include <poll.h>
using socket_t = int;
using poll_entry = pollfd;
#endif

extern const socket_t no_socket;

// Starts the socket layer (Winsock 2.2 on Windows; nothing to do elsewhere).
// On failure it has said so on standard error.
bool net_start();

// A non-blocking listener on 127.0.0.1:port with the system's largest backlog
// (a small one drops handshakes under a burst), or no_socket.
// On success *bound_port is the port actually bound (port 0 picks a free one).
socket_t net_listen(int port, int* bound_port);

// A non-blocking connection, or no_socket; net_would_block() tells whether
// that only means "none waiting".
socket_t net_accept(socket_t listener);

// Result of recv/send: bytes moved, 0 for an orderly close (recv), or -1 on
// error, including "would block" (see net_would_block).
long net_recv(socket_t s, void* buffer, std::size_t length);

// Sends the two buffers with one gathered write.
long net_send_pair(socket_t s, const void* first, std::size_t first_length,
                   const void* second, std::size_t second_length);

// A response kept where the system can send it without copying it out of
// our memory each time (a memory file on Linux), or no_response_file where
// the platform has none and responses go out from memory.
using response_file = int;
extern const response_file no_response_file;
// Its content is the two parts one after the other.
response_file net_response_file(const void* first, std::size_t first_size, const void* second,
                                std::size_t second_size);

// Sends length bytes of file from offset; the result is as net_send_pair's.
long net_send_file(socket_t s, response_file file, std::size_t offset, std::size_t length);

bool net_would_block();
// Whether the last accept failed for want of a descriptor or socket.
bool net_out_of_descriptors();
void net_shutdown_send(socket_t s);
void net_close(socket_t s);

// Waits for readiness on the entries, at most timeout_ms (-1: without limit).
int net_poll(poll_entry* entries, std::size_t count, int timeout_ms);

// The system's text for the last socket error, written into buffer.
const char* net_error_text(char* buffer, std::size_t size);

// How many connections, at most wanted, the process's descriptor limit
// leaves room for beside the few the program needs otherwise.
std::size_t net_connection_limit(std::size_t wanted);

// Milliseconds on a clock that never goes back.
long long monotonic_ms();
void pause_ms(int ms);
