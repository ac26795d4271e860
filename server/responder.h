// The loopback responder: every request gets the page, the capture when its
// first bytes name "screenshot.png", or a skin picture when its path is one.
#pragma once

#include <cstddef>

#include "platform.h"

struct asset {
    const char* content_type;
    const unsigned char* body;
    std::size_t size;
};

// The asset for a request whose first receive is request (text up to its
// first zero byte).
asset select_asset(const char* request);

// Writes the response header for chosen into buffer and gives its length
// (cut to fit the buffer).
std::size_t format_header(char* buffer, std::size_t size, const asset& chosen);

// Answers connections on listener, each at its own pace, until the process ends.
[[noreturn]] void serve_forever(socket_t listener);
