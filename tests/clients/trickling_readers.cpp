// Usage: trickling_readers PORT COUNT BYTES_PER_SECOND
// Clients that read slowly but steadily: COUNT connections to 127.0.0.1:PORT,
// each asking for the capture through a 4 KB receive buffer and small
// segments, so that the server's side holds little of the response at a
// time, and each reading BYTES_PER_SECOND of it. Prints "reading" once every
// one has its first bytes; ends when standard input closes.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char request[] = "GET /screenshot.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
constexpr int ticks_per_second = 10;

// A reader moves one way: it connects, sends its request once (asked), gets its first bytes
// (started) and at last fails or is closed by the server (ended). Its descriptor stays open even
// then, until the process exits.
struct reader {
    int fd;
    bool asked = false;
    bool started = false;
    bool ended = false;
    // Bytes it may still read before the next tick; at zero the reader is left out of the poll.
    long allowance = 0;
};

int open_connection(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    int window = 4096;
    int segment = 1460;
    // Both options are set before connect, because the handshake already announces the receive
    // window and the segment size to the server.
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    setsockopt(fd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<unsigned short>(port));
    // On a non-blocking socket EINPROGRESS means the handshake is under way; the main loop learns
    // of its end when the socket becomes writable.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: trickling_readers PORT COUNT BYTES_PER_SECOND\n", stderr);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    // Whole-number division drops the remainder: 4096 bytes a second gives 409 a tick, so 4090 a
    // second.
    const long per_tick = std::atol(argv[3]) / ticks_per_second;

    std::vector<reader> readers;
    for (int i = 0; i < count; ++i) {
        int fd = open_connection(port);
        if (fd < 0) {
            std::perror("trickling_readers: connect");
            return 1;
        }
        readers.push_back({fd});
    }

    std::vector<pollfd> entries(readers.size() + 1);
    std::vector<char> buffer(static_cast<std::size_t>(per_tick) + 1);
    bool announced = false;
    long long next_tick = now_ms();
    for (;;) {
        const long long now = now_ms();
        if (now >= next_tick) {
            // Set rather than added to, so a reader that found little to read in one tick cannot
            // save up its share and read in a burst later.
            for (reader& r : readers) r.allowance = per_tick;
            next_tick = now + 1000 / ticks_per_second;
        }
        for (std::size_t i = 0; i < readers.size(); ++i) {
            const reader& r = readers[i];
            // poll skips a negative descriptor. Without this, a reader with its share used up but
            // data waiting would wake the poll at once, over and over, until the next tick.
            entries[i].fd = r.ended || (r.asked && r.allowance == 0) ? -1 : r.fd;
            entries[i].events = r.asked ? POLLIN : POLLOUT;
            entries[i].revents = 0;
        }
        entries.back() = {STDIN_FILENO, POLLIN, 0};
        if (poll(entries.data(), entries.size(), static_cast<int>(next_tick - now)) < 0 && errno != EINTR) return 1;
        if (entries.back().revents != 0) {
            char ignored[64];
            if (read(STDIN_FILENO, ignored, sizeof ignored) <= 0) return 0;
        }
        for (std::size_t i = 0; i < readers.size(); ++i) {
            reader& r = readers[i];
            if (entries[i].revents == 0) continue;
            if (!r.asked) {
                r.asked = true;
                // A failed connection also wakes the poll and arrives here, where send reports the
                // error. MSG_NOSIGNAL keeps a closed connection from ending the process with
                // SIGPIPE.
                if (send(r.fd, request, sizeof request - 1, MSG_NOSIGNAL) < 0) r.ended = true;
                continue;
            }
            // The allowance is above zero here, so a result of 0 can only mean that the server has
            // closed.
            long n = recv(r.fd, buffer.data(), static_cast<std::size_t>(r.allowance), 0);
            if (n > 0) {
                r.started = true;
                r.allowance -= n;
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                r.ended = true;
            }
        }
        if (!announced) {
            bool all = true;
            // A reader that ended after its first bytes still counts as started; one that ended
            // before them holds the announcement back for good.
            for (const reader& r : readers) all = all && r.started;
            if (all) {
                std::puts("reading");
                std::fflush(stdout);
                announced = true;
            }
        }
    }
}
