// The page, its capture and the skin pictures, compiled in from assets/ by
// the build.
#pragma once

#include <cstddef>

extern const unsigned char INDEX_HTML[];
extern const std::size_t INDEX_HTML_SIZE;
extern const unsigned char SCREENSHOT_PNG[];
extern const std::size_t SCREENSHOT_PNG_SIZE;

struct skin_picture {
    const char* key;
    const char* content_type;
    const unsigned char* bytes;
    std::size_t size;
};

// One entry per picture in assets/skins/, in key order.
extern const skin_picture SKIN_PICTURES[];
extern const std::size_t SKIN_PICTURE_COUNT;

// The picture whose key is the length bytes at key, or null.
const skin_picture* find_skin_picture(const char* key, std::size_t length);
