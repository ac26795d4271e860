/*
 * Scans the compiled-in pictures one by one, comparing lengths first because key need not end in a
 * zero byte.
 */
#include <cstring>

#include "asset_store.h"

const skin_picture* find_skin_picture(const char* key, std::size_t length) {
    for (std::size_t i = 0; i < SKIN_PICTURE_COUNT; ++i) {
        const skin_picture& picture = SKIN_PICTURES[i];
        if (std::strlen(picture.key) == length && std::memcmp(picture.key, key, length) == 0) return &picture;
    }
    return nullptr;
}
