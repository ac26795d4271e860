/* Start to first byte: starts the launcher on a free port, connects as soon
   as it listens, and times from the start of the process to the first byte
   of the page. Prints one time in microseconds per start.
   Usage: first_byte EXECUTABLE STARTS */
#include <arpa/inet.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

/* A port the system just handed out and took back is free for a moment. */
static int free_port(void) {
    struct sockaddr_in a = {.sin_family = AF_INET, .sin_addr.s_addr = htonl(INADDR_LOOPBACK)};
    socklen_t length = sizeof a;
    int s = socket(AF_INET, SOCK_STREAM, 0);
    bind(s, (struct sockaddr*)&a, sizeof a);
    getsockname(s, (struct sockaddr*)&a, &length);
    close(s);
    return ntohs(a.sin_port);
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    for (int i = 0, starts = atoi(argv[2]); i < starts; i++) {
        char port[16];
        snprintf(port, sizeof port, "%d", free_port());
        char* args[] = {argv[1], "--no-open", "--quiet", "--port", port, NULL};
        struct sockaddr_in a = {.sin_family = AF_INET, .sin_port = htons(atoi(port)),
                                .sin_addr.s_addr = htonl(INADDR_LOOPBACK)};
        pid_t child;
        double started = now_us();
        if (posix_spawn(&child, argv[1], NULL, NULL, args, environ) != 0) return 1;
        int s;
        for (;;) {  /* until the listener is up, bounded by the deadline */
            s = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(s, (struct sockaddr*)&a, sizeof a) == 0) break;
            close(s);
            if (now_us() - started > 5e6) return 1;
        }
        const char request[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        char byte;
        send(s, request, sizeof request - 1, 0);
        if (recv(s, &byte, 1, 0) != 1) return 1;
        printf("%.0f\n", now_us() - started);
        close(s);
        kill(child, SIGTERM);
        waitpid(child, NULL, 0);
    }
    return 0;
}
