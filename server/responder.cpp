#include "responder.h"

#include <cstdio>
#include <cstring>

#include "asset_store.h"

namespace {

// A browser often opens a spare connection and sends nothing on it; it may
// hold a slot no longer than this.
constexpr int first_bytes_timeout_ms = 5000;
// A client that stops reading holds the loop at most this long.
constexpr int send_timeout_ms = 5000;
// Reading what a client still sends after its response keeps the system from
// answering with a reset that would destroy the response in flight.
constexpr int drain_timeout_ms = 1000;
// An accept that fails (out of descriptors, say) is retried after this pause
// rather than in a busy loop.
constexpr int accept_retry_pause_ms = 50;
// Connections beyond this many wait in the listen backlog. Taking them off the
// small backlog quickly keeps a crowd of clients from having their
// handshakes dropped and retried for seconds.
constexpr std::size_t max_connections = 256;

constexpr std::size_t receive_limit = 2047;
constexpr const char marker[] = "screenshot.png";

enum class stage { waiting, draining, closed };

struct connection {
    socket_t sock;
    stage state;
    long long deadline_ms;
};

// Kept in arrival order, so that ready connections are served first come, first served.
connection connections[max_connections];
std::size_t connection_count = 0;
char receive_buffer[receive_limit + 1];
char header_buffer[256];
socket_t listening = no_socket;

void take_new_connections();

void close_connection(connection& c) {
    net_close(c.sock);
    c.state = stage::closed;
}

// Sends header and body as one gathered write, so neither waits on Nagle or
// a delayed ACK; gives up when the client has not taken it all in time.
bool send_response(socket_t s, const char* header, std::size_t header_size, const asset& body) {
    const long long deadline = monotonic_ms() + send_timeout_ms;
    const std::size_t total = header_size + body.size;
    std::size_t sent = 0;
    while (sent < total) {
        long n = sent < header_size
                     ? net_send_pair(s, header + sent, header_size - sent, body.body, body.size)
                     : net_send_pair(s, body.body + (sent - header_size), total - sent, nullptr, 0);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0 || !net_would_block()) return false;
        long long left = deadline - monotonic_ms();
        if (left <= 0) return false;
        // New clients are taken off the backlog while this one catches up.
        poll_entry waits[2] = {};
        waits[0].fd = s;
        waits[0].events = POLLOUT;
        waits[1].fd = listening;
        waits[1].events = POLLIN;
        const bool accepting = connection_count < max_connections;
        if (net_poll(waits, accepting ? 2 : 1, static_cast<int>(left)) < 0) return false;
        if (accepting && waits[1].revents != 0) take_new_connections();
    }
    return true;
}

// Reads and drops whatever the client still sends; closes once it is done.
void drain(connection& c) {
    for (;;) {
        long n = net_recv(c.sock, receive_buffer, receive_limit);
        if (n > 0) continue;
        if (n < 0 && net_would_block()) return;
        close_connection(c);
        return;
    }
}

void respond(connection& c, std::size_t received) {
    receive_buffer[received] = '\0';
    const asset chosen = select_asset(receive_buffer);
    std::size_t header_size = format_header(header_buffer, sizeof header_buffer, chosen);
    if (!send_response(c.sock, header_buffer, header_size, chosen)) {
        close_connection(c);
        return;
    }
    net_shutdown_send(c.sock);
    // The client needs a moment to read and close, so a read now would
    // almost always come back empty; the next poll says when to drain.
    c.state = stage::draining;
    c.deadline_ms = monotonic_ms() + drain_timeout_ms;
}

void handle_readable(connection& c) {
    if (c.state == stage::draining) {
        drain(c);
        return;
    }
    long n = net_recv(c.sock, receive_buffer, receive_limit);
    if (n > 0)
        respond(c, static_cast<std::size_t>(n));
    else if (n == 0 || !net_would_block())
        close_connection(c);
}

// Moves every connection waiting in the backlog into the pool, in arrival order.
void take_new_connections() {
    while (connection_count < max_connections) {
        socket_t s = net_accept(listening);
        if (s == no_socket) {
            if (!net_would_block()) pause_ms(accept_retry_pause_ms);
            return;
        }
        connections[connection_count++] = {s, stage::waiting, monotonic_ms() + first_bytes_timeout_ms};
    }
}

void close_expired(long long now) {
    for (std::size_t i = 0; i < connection_count; ++i)
        if (connections[i].state != stage::closed && connections[i].deadline_ms <= now)
            close_connection(connections[i]);
}

void drop_closed() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < connection_count; ++i)
        if (connections[i].state != stage::closed) connections[kept++] = connections[i];
    connection_count = kept;
}

int wait_limit_ms(long long now) {
    if (connection_count == 0) return -1;
    long long nearest = connections[0].deadline_ms;
    for (std::size_t i = 1; i < connection_count; ++i)
        if (connections[i].deadline_ms < nearest) nearest = connections[i].deadline_ms;
    return nearest <= now ? 0 : static_cast<int>(nearest - now);
}

}  // namespace

namespace {

constexpr const char skin_prefix[] = "/skins/";
constexpr const char skin_suffix[] = ".jpg";

// The skin picture that the request line's path names exactly as
// "/skins/KEY.jpg", or null: any query, other case or other path is not one.
const skin_picture* requested_skin(const char* request) {
    const std::size_t method = std::strcspn(request, " \r\n");
    if (request[method] != ' ') return nullptr;
    const char* path = request + method + 1;
    const std::size_t length = std::strcspn(path, " \r\n");
    const std::size_t prefix = sizeof skin_prefix - 1;
    const std::size_t suffix = sizeof skin_suffix - 1;
    if (length <= prefix + suffix || std::strncmp(path, skin_prefix, prefix) != 0 ||
        std::strncmp(path + length - suffix, skin_suffix, suffix) != 0)
        return nullptr;
    return find_skin_picture(path + prefix, length - prefix - suffix);
}

}  // namespace

asset select_asset(const char* request) {
    if (std::strstr(request, marker) != nullptr)
        return {"image/png", SCREENSHOT_PNG, SCREENSHOT_PNG_SIZE};
    if (const skin_picture* skin = requested_skin(request)) return {skin->content_type, skin->bytes, skin->size};
    return {"text/html; charset=utf-8", INDEX_HTML, INDEX_HTML_SIZE};
}

std::size_t format_header(char* buffer, std::size_t size, const asset& chosen) {
    int n = std::snprintf(buffer, size,
                          "HTTP/1.1 200 OK\r\nContent-Type: %s\r\nContent-Length: %u\r\n"
                          "Connection: close\r\n\r\n",
                          chosen.content_type, static_cast<unsigned>(chosen.size));
    if (n < 0) return 0;
    return static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size - 1;
}

void serve_forever(socket_t listener) {
    listening = listener;
    poll_entry entries[max_connections + 1];
    for (;;) {
        long long now = monotonic_ms();
        close_expired(now);
        drop_closed();

        const std::size_t watched = connection_count;
        for (std::size_t i = 0; i < watched; ++i) {
            entries[i] = {};
            entries[i].fd = connections[i].sock;
            entries[i].events = POLLIN;
        }
        const bool accepting = watched < max_connections;
        if (accepting) {
            entries[watched] = {};
            entries[watched].fd = listener;
            entries[watched].events = POLLIN;
        }

        int ready = net_poll(entries, watched + (accepting ? 1 : 0), wait_limit_ms(now));
        if (ready < 0) {
            pause_ms(accept_retry_pause_ms);
            continue;
        }
        if (accepting && entries[watched].revents != 0) take_new_connections();
        // Older connections first; the ones just taken (and any taken while
        // sending) have often brought their request along, so try them too.
        for (std::size_t i = 0; i < connection_count; ++i)
            if (connections[i].state != stage::closed && (i >= watched || entries[i].revents != 0))
                handle_readable(connections[i]);
    }
}
