#include "responder.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "asset_store.h"

namespace {

// A browser often opens a spare connection and sends nothing on it; it may
// hold a slot no longer than this after its accept.
constexpr long long first_bytes_timeout_ms = 5000;
// A client that takes none of its response for this long has gone away; one
// that reads slowly but steadily keeps its response.
constexpr long long send_stall_timeout_ms = 5000;
// Reading what a client still sends after its response keeps the system from
// answering with a reset that would destroy the response in flight. A client
// that keeps sending is cut off after this, however much it sends.
constexpr long long drain_timeout_ms = 1000;
// With every slot taken and none of them silent, a response that has gone on
// this long may be cut for a newcomer. Over loopback even the capture leaves
// in milliseconds, so only a client that reads slowly loses its response,
// and no newcomer waits much longer than this for a slot.
constexpr long long crowded_send_grace_ms = 2000;
// An accept that fails with no room to be made (out of descriptors, say) is
// tried again after this pause rather than in a busy loop.
constexpr long long accept_retry_pause_ms = 50;
// At most this many connections are open at once, fewer where the
// descriptor limit leaves room for fewer; a newcomer beyond them takes the
// place of one that replaceable() names.
constexpr std::size_t max_connections = 256;
constexpr std::size_t no_slot = max_connections;

constexpr std::size_t receive_limit = 2047;
constexpr const char marker[] = "screenshot.png";

// waiting for the request, sending the response, draining what the client
// still sends, closed.
enum class stage { waiting, sending, draining, closed };

struct connection {
    socket_t sock;
    stage state;
    // Accepts before this one; the lowest is the longest silent.
    std::uint64_t order;
    // When the current stage gives up on this client.
    long long deadline_ms;
    // When its response, or its drain, began.
    long long began_ms;
    asset body;
    // Header and body together, or no_response_file to send from memory.
    response_file file;
    std::size_t header_size;
    // Bytes of header and body already handed to the system.
    std::size_t sent;
    char header[256];
};

connection connections[max_connections];
std::size_t connection_count = 0;
std::size_t pool_size = max_connections;
std::uint64_t accepted_total = 0;
// Until then the listener is left alone: an accept failed and no room could
// be made.
long long listener_rests_until = 0;
char receive_buffer[receive_limit + 1];

// Each asset's whole response, header and body, made into a response file
// the first time it is asked for; the system then sends it without copying
// it each time, and in one call.
struct kept_response {
    const unsigned char* body;
    response_file file;
};
// One per asset asked for so far: a few, and at most the page, the capture
// and the skin pictures.
std::vector<kept_response> kept;

response_file response_file_for(const asset& chosen, const char* header, std::size_t header_size) {
    for (const kept_response& k : kept)
        if (k.body == chosen.body) return k.file;
    const response_file file = net_response_file(header, header_size, chosen.body, chosen.size);
    // Kept even when it failed, so that it is not tried on every request.
    kept.push_back({chosen.body, file});
    return file;
}

void close_connection(connection& c) {
    net_close(c.sock);
    c.state = stage::closed;
}

// One non-blocking send of what is left, header and body together (from the
// response file, or gathered from memory), so neither waits on Nagle or a
// delayed ACK.
void send_some(connection& c, long long now) {
    const std::size_t total = c.header_size + c.body.size;
    long n = c.file != no_response_file ? net_send_file(c.sock, c.file, c.sent, total - c.sent)
             : c.sent < c.header_size
                 ? net_send_pair(c.sock, c.header + c.sent, c.header_size - c.sent, c.body.body, c.body.size)
                 : net_send_pair(c.sock, c.body.body + (c.sent - c.header_size), total - c.sent, nullptr, 0);
    if (n > 0) {
        c.sent += static_cast<std::size_t>(n);
        c.deadline_ms = now + send_stall_timeout_ms;
        if (c.sent < total) return;
        net_shutdown_send(c.sock);
        // The client needs a moment to read and close, so a read now would
        // almost always come back empty.
        c.state = stage::draining;
        c.began_ms = now;
        c.deadline_ms = now + drain_timeout_ms;
        return;
    }
    if (n == 0 || !net_would_block()) close_connection(c);
}

void receive_request(connection& c, long long now) {
    long n = net_recv(c.sock, receive_buffer, receive_limit);
    if (n > 0) {
        receive_buffer[n] = '\0';
        c.body = select_asset(receive_buffer);
        c.header_size = format_header(c.header, sizeof c.header, c.body);
        c.file = response_file_for(c.body, c.header, c.header_size);
        c.sent = 0;
        c.state = stage::sending;
        c.began_ms = now;
        // A new connection almost always has room for the first part at once.
        send_some(c, now);
    } else if (n == 0 || !net_would_block()) {
        close_connection(c);
    }
}

// Reads and drops one receive of whatever the client still sends; closes
// once the client has closed.
void drain_some(connection& c) {
    long n = net_recv(c.sock, receive_buffer, receive_limit);
    if (n == 0 || (n < 0 && !net_would_block())) close_connection(c);
}

// At the end of the drain, takes in what arrived since the last look before
// closing, as a close with bytes unread answers with a reset; a client that
// never stops gets this many reads.
void end_drain(connection& c) {
    constexpr int last_reads = 32;
    for (int reads = 0; reads < last_reads; ++reads)
        if (net_recv(c.sock, receive_buffer, receive_limit) <= 0) break;
    close_connection(c);
}

void handle_ready(connection& c, long long now) {
    switch (c.state) {
        case stage::waiting: receive_request(c, now); break;
        case stage::sending: send_some(c, now); break;
        case stage::draining: drain_some(c); break;
        case stage::closed: break;
    }
}

bool past_grace(const connection& c, long long now) {
    return c.state == stage::sending && now - c.began_ms >= crowded_send_grace_ms;
}

// Whether a has moved fewer bytes for the time its response has taken than b.
bool slower(const connection& a, const connection& b, long long now) {
    using wide = unsigned long long;
    return static_cast<wide>(a.sent) * static_cast<wide>(now - b.began_ms) <
           static_cast<wide>(b.sent) * static_cast<wide>(now - a.began_ms);
}

// The connection a newcomer may take the place of, among those accepted
// before the before'th accept: the one waiting for its request that was
// accepted first; else, of the responses past their grace, the one that has
// made the least progress for its time; no_slot when there is none.
std::size_t replaceable(std::uint64_t before, long long now) {
    std::size_t silent = no_slot;
    std::size_t slow = no_slot;
    for (std::size_t i = 0; i < connection_count; ++i) {
        const connection& c = connections[i];
        if (c.order >= before) continue;
        if (c.state == stage::waiting) {
            if (silent == no_slot || c.order < connections[silent].order) silent = i;
        } else if (past_grace(c, now) && (slow == no_slot || slower(c, connections[slow], now))) {
            slow = i;
        }
    }
    return silent != no_slot ? silent : slow;
}

bool can_take_more(std::uint64_t before, long long now) {
    return connection_count < pool_size || replaceable(before, now) != no_slot;
}

bool newcomer_waiting(socket_t listener) {
    poll_entry entry{};
    entry.fd = listener;
    entry.events = POLLIN;
    return net_poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
}

// Whether any request or response is under way.
bool under_way() {
    for (std::size_t i = 0; i < connection_count; ++i)
        if (connections[i].state == stage::waiting || connections[i].state == stage::sending) return true;
    return false;
}

void drop_closed() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < connection_count; ++i)
        if (connections[i].state != stage::closed) connections[kept++] = connections[i];
    connection_count = kept;
}

// Takes the connections waiting in the backlog. With the pool full, each
// newcomer takes the place of a connection that replaceable() names, so
// neither a silent crowd nor a crowd of slow readers can keep a real request
// out; out of descriptors, room is made the same way. One taken in this round
// is never given up in it: it has not yet had a poll to show that its request
// is there.
void take_new_connections(socket_t listener, long long now) {
    const std::uint64_t round_start = accepted_total;
    // With no other request or response under way, a connection is served at
    // once, its request almost always there by the time it is taken, and the
    // next poll tells whether another is there: an accept that finds the
    // queue empty, or a poll for the request, would be a call wasted on every
    // request. With others under way, all that wait are taken at once, and
    // the next poll finds their requests together with the others' progress.
    const bool others = under_way();
    while (can_take_more(round_start, now)) {
        socket_t s = net_accept(listener);
        if (s == no_socket) {
            if (net_would_block()) return;
            if (net_out_of_descriptors()) {
                // Accept fails for want of a descriptor even with nobody
                // waiting, and then there is nobody to make room for.
                if (!newcomer_waiting(listener)) return;
                const std::size_t victim = replaceable(round_start, now);
                if (victim != no_slot) {
                    close_connection(connections[victim]);
                    drop_closed();
                    continue;
                }
                // Those taken in this round can make room in the next.
                if (replaceable(accepted_total, now) != no_slot) return;
            }
            listener_rests_until = now + accept_retry_pause_ms;
            return;
        }
        std::size_t slot = connection_count;
        if (slot >= pool_size) {
            slot = replaceable(round_start, now);
            net_close(connections[slot].sock);
        } else {
            ++connection_count;
        }
        connection& c = connections[slot];
        c.sock = s;
        c.state = stage::waiting;
        c.order = accepted_total++;
        c.deadline_ms = now + first_bytes_timeout_ms;
        if (!others) {
            receive_request(c, now);
            return;
        }
    }
}

void close_expired(long long now) {
    for (std::size_t i = 0; i < connection_count; ++i) {
        connection& c = connections[i];
        if (c.state == stage::closed || c.deadline_ms > now) continue;
        if (c.state == stage::draining)
            end_drain(c);
        else
            close_connection(c);
    }
}

// How long the poll may wait: until the nearest deadline, the end of the
// listener's rest, or, with the pool full, the moment a response passes its
// grace and a newcomer could take its place.
int wait_limit_ms(long long now) {
    long long nearest = -1;
    const auto consider = [&nearest](long long at) {
        if (nearest < 0 || at < nearest) nearest = at;
    };
    const bool full = connection_count >= pool_size;
    for (std::size_t i = 0; i < connection_count; ++i) {
        const connection& c = connections[i];
        consider(c.deadline_ms);
        if (full && c.state == stage::sending && !past_grace(c, now)) consider(c.began_ms + crowded_send_grace_ms);
    }
    if (listener_rests_until > now) consider(listener_rests_until);
    if (nearest < 0) return -1;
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
    pool_size = net_connection_limit(max_connections);
    poll_entry entries[max_connections + 1];
    connection* watched[max_connections];
    for (;;) {
        drop_closed();
        long long now = monotonic_ms();
        // With every slot busy and none replaceable, newcomers wait in the backlog.
        const bool accepting = now >= listener_rests_until && can_take_more(accepted_total, now);
        // With nothing but drains under way and newcomers being taken, the
        // drains are not waited on: a client's close after its response comes
        // just before its next connection, so both are seen in one wake
        // instead of two. With others under way the poll wakes for them
        // anyway and tells which drain is over; with the pool full, a client
        // that has closed must free its slot at once.
        const bool lazy_drain = accepting && !under_way();
        std::size_t count = 0;
        for (std::size_t i = 0; i < connection_count; ++i) {
            connection& c = connections[i];
            if (lazy_drain && c.state == stage::draining) continue;
            entries[count] = {};
            entries[count].fd = c.sock;
            entries[count].events = c.state == stage::sending ? POLLOUT : POLLIN;
            watched[count++] = &c;
        }
        if (accepting) {
            entries[count] = {};
            entries[count].fd = listener;
            entries[count].events = POLLIN;
        }

        int ready = net_poll(entries, count + (accepting ? 1 : 0), wait_limit_ms(now));
        now = monotonic_ms();
        if (ready < 0) {
            pause_ms(static_cast<int>(accept_retry_pause_ms));
            continue;
        }
        for (std::size_t i = 0; i < count; ++i)
            if (entries[i].revents != 0) handle_ready(*watched[i], now);
        // A newcomer first: its response is what a client waits on; the
        // drains are not.
        if (accepting && entries[count].revents != 0) {
            drop_closed();
            take_new_connections(listener, now);
        }
        // One that began its drain just now has had no time to close.
        if (lazy_drain)
            for (std::size_t i = 0; i < connection_count; ++i)
                if (connections[i].state == stage::draining && connections[i].began_ms != now)
                    drain_some(connections[i]);
        // Only after the ready ones had their turn: a client whose bytes are
        // there is served, even at its deadline.
        close_expired(now);
    }
}
