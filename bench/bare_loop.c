/* The ceiling of a one-connection-at-a-time server on this machine: accept,
   one receive, one gathered write of a fixed header and the body, close.
   Usage: bare_loop PORT FILE CONTENT-TYPE */
#include <arpa/inet.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    static char body[1 << 24], header[256], request[2048];
    FILE* f = fopen(argv[2], "rb");
    if (!f) return 1;
    size_t size = fread(body, 1, sizeof body, f);
    fclose(f);
    int header_size = snprintf(header, sizeof header, "HTTP/1.1 200 OK\r\nContent-Type: %s\r\n"
                               "Content-Length: %zu\r\nConnection: close\r\n\r\n", argv[3], size);
    int s = socket(AF_INET, SOCK_STREAM, 0), one = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    struct sockaddr_in a = {.sin_family = AF_INET, .sin_port = htons(atoi(argv[1])),
                            .sin_addr.s_addr = htonl(INADDR_LOOPBACK)};
    if (bind(s, (struct sockaddr*)&a, sizeof a) < 0 || listen(s, SOMAXCONN) < 0) return 1;
    for (;;) {
        int c = accept(s, NULL, NULL);
        if (c < 0) continue;
        if (recv(c, request, sizeof request - 1, 0) > 0) {
            struct iovec parts[2] = {{header, (size_t)header_size}, {body, size}};
            writev(c, parts, 2);
        }
        close(c);
    }
}
