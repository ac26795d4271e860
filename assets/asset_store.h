// The page and its capture, compiled in from assets/ by the build.
#pragma once

#include <cstddef>

extern const unsigned char INDEX_HTML[];
extern const std::size_t INDEX_HTML_SIZE;
extern const unsigned char SCREENSHOT_PNG[];
extern const std::size_t SCREENSHOT_PNG_SIZE;
