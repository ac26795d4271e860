/*
 * Checks how a raw request text is turned into a response: select_asset picks the screenshot, a
 * skin picture or the page, and format_header writes the header for the chosen asset. The
 * screenshot marker is tried first, then the skin path, and whatever matches neither gets the
 * page. Further tests compare the embedded data with the files it was built from and the picture
 * table with the list inside the page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "asset_store.h"
#include "responder.h"

namespace {

struct selection_case {
    std::string request;
    bool png;
};

class select_asset_for : public testing::TestWithParam<selection_case> {};

TEST_P(select_asset_for, request) {
    asset chosen = select_asset(GetParam().request.c_str());
    if (GetParam().png) {
        EXPECT_STREQ(chosen.content_type, "image/png");
        // Compares addresses, not contents: the asset must point at the embedded array itself.
        EXPECT_EQ(chosen.body, SCREENSHOT_PNG);
        EXPECT_EQ(chosen.size, SCREENSHOT_PNG_SIZE);
    } else {
        EXPECT_STREQ(chosen.content_type, "text/html; charset=utf-8");
        EXPECT_EQ(chosen.body, INDEX_HTML);
        EXPECT_EQ(chosen.size, INDEX_HTML_SIZE);
    }
}

// The marker screenshot.png counts anywhere in the text, even in a Referer line or with no request
// line around it. Case matters, and an empty request gets the page.
INSTANTIATE_TEST_SUITE_P(marker, select_asset_for, testing::Values(
    selection_case{"GET / HTTP/1.1\r\nHost: x\r\n\r\n", false},
    selection_case{"GET /?theme=nord HTTP/1.1\r\n\r\n", false},
    selection_case{"GET /screenshot.png HTTP/1.1\r\n\r\n", true},
    selection_case{"GET /a HTTP/1.1\r\nReferer: http://h/screenshot.png\r\n\r\n", true},
    selection_case{"HEAD /x?f=screenshot.png HTTP/1.0\r\n\r\n", true},
    selection_case{"screenshot.png", true},
    selection_case{"GET /Screenshot.PNG HTTP/1.1\r\n\r\n", false},
    selection_case{"GET /screenshot.pn HTTP/1.1\r\n\r\n", false},
    selection_case{"", false}));

struct skin_case {
    std::string request;
    const char* key;  // null: the page
};

class select_skin_for : public testing::TestWithParam<skin_case> {};

TEST_P(select_skin_for, request) {
    asset chosen = select_asset(GetParam().request.c_str());
    // An unmatched skin path is not an error; it falls back to the page like other unknown paths.
    if (GetParam().key == nullptr) {
        EXPECT_EQ(chosen.body, INDEX_HTML);
        return;
    }
    const skin_picture* picture = find_skin_picture(GetParam().key, std::strlen(GetParam().key));
    // Stops the test here, as the lines below read through the pointer.
    ASSERT_NE(picture, nullptr);
    // The type comes from the table entry, not from the .jpg in the request, because a picture may
    // also be SVG.
    EXPECT_STREQ(chosen.content_type, picture->content_type);
    EXPECT_EQ(chosen.body, picture->bytes);
    EXPECT_EQ(chosen.size, picture->size);
}

// The path must be exactly /skins/, a known key and .jpg, and must stand in the first line after
// the method. A query, a trailing or doubled slash, dot segments or another letter case gives the
// page. The HTTP version may be absent, as the row ending right after .jpg shows.
INSTANTIATE_TEST_SUITE_P(path, select_skin_for, testing::Values(
    skin_case{"GET /skins/asphalt_01.jpg HTTP/1.1\r\nHost: x\r\n\r\n", "asphalt_01"},
    skin_case{"GET /skins/anti_slip_concrete.jpg HTTP/1.1\r\n\r\n", "anti_slip_concrete"},
    skin_case{"GET /skins/clay_roof_tiles_02.jpg HTTP/1.0\r\n\r\n", "clay_roof_tiles_02"},
    skin_case{"HEAD /skins/brick_4.jpg HTTP/1.1\r\n\r\n", "brick_4"},
    skin_case{"GET /skins/brick_4.jpg\r\n", "brick_4"},
    skin_case{"GET /skins/no_such_skin.jpg HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET /skins/Asphalt_01.jpg HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET /skins/asphalt_01.JPG HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET /SKINS/asphalt_01.jpg HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET /skins/../skins/asphalt_01.jpg HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET /x/../skins/asphalt_01.jpg HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET /skins/asphalt_01.jpg?v=1 HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET /skins/asphalt_01.svg HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET /skins/.jpg HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET /skins/asphalt_01.jpg/ HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET //skins/asphalt_01.jpg HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"GET / HTTP/1.1\r\nReferer: http://h/skins/asphalt_01.jpg\r\n\r\n", nullptr},
    skin_case{"GET\r\nX /skins/asphalt_01.jpg HTTP/1.1\r\n\r\n", nullptr},
    skin_case{"/skins/asphalt_01.jpg", nullptr}));

TEST(select_skin, the_marker_rule_comes_first) {
    // Matches both rules, the skin by its path and the marker by its Referer, and the screenshot
    // wins.
    asset chosen = select_asset("GET /skins/asphalt_01.jpg HTTP/1.1\r\nReferer: http://h/screenshot.png\r\n\r\n");
    EXPECT_EQ(chosen.body, SCREENSHOT_PNG);
}

// The page's SKINS list, read from the embedded page.
std::vector<std::string> page_skin_keys() {
    const std::string page(reinterpret_cast<const char*>(INDEX_HTML), INDEX_HTML_SIZE);
    const std::size_t start = page.find("const SKINS = [");
    const std::size_t end = page.find(']', start);
    std::vector<std::string> keys;
    // A missing list gives no keys, which the count of 100 in the test then reports.
    if (start == std::string::npos || end == std::string::npos) return keys;
    // Walks the quotes in pairs. In 'a','b' the first pair is at 0 and 2, the search resumes at 3
    // and finds the next opening quote at 4. This relies on keys without quotes or a closing
    // bracket in them.
    for (std::size_t open = page.find('\'', start); open < end; open = page.find('\'', open)) {
        const std::size_t close = page.find('\'', open + 1);
        keys.push_back(page.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return keys;
}

TEST(skin_pictures, are_the_pages_skins_one_each) {
    std::vector<std::string> page = page_skin_keys();
    EXPECT_EQ(page.size(), 100u);
    // Only the page's keys are sorted, so the comparison also requires SKIN_PICTURES to be in
    // ascending key order, with none missing or doubled.
    std::sort(page.begin(), page.end());
    std::vector<std::string> held;
    for (std::size_t i = 0; i < SKIN_PICTURE_COUNT; ++i) held.push_back(SKIN_PICTURES[i].key);
    EXPECT_EQ(held, page);
    // Each picture is what its content type says: an SVG document or a JPEG file.
    for (std::size_t i = 0; i < SKIN_PICTURE_COUNT; ++i) {
        // Four bytes cover "<svg"; for a JPEG only the first three are compared, since the fourth
        // varies.
        const std::string start(reinterpret_cast<const char*>(SKIN_PICTURES[i].bytes), 4);
        const bool svg = std::string(SKIN_PICTURES[i].content_type) == "image/svg+xml";
        EXPECT_EQ(svg ? start : start.substr(0, 3), svg ? "<svg" : "\xff\xd8\xff") << SKIN_PICTURES[i].key;
    }
}

TEST(header, has_the_exact_form_and_length) {
    const unsigned char body[3] = {1, 2, 3};
    char buffer[256];
    // The body has three bytes but the size says 615282, which shows that the length is taken from
    // the size field.
    std::size_t size = format_header(buffer, sizeof buffer, asset{"image/png", body, 615282});
    const std::string expected =
        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 615282\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(std::string(buffer, size), expected);
    // Counts the header's characters up to and including the blank line, without a closing zero.
    EXPECT_EQ(size, 87u);
}

TEST(header, is_cut_to_the_buffer) {
    char buffer[16];
    std::size_t size = format_header(buffer, sizeof buffer, select_asset(""));
    // The result is the number of characters kept, 16 less the closing zero, not the length the
    // full header would have had.
    EXPECT_EQ(size, 15u);
    EXPECT_EQ(std::string(buffer), "HTTP/1.1 200 OK");
}

// The bytes of a file the build embedded.
std::string asset_file(const char* name) {
    std::string bytes;
    // Binary mode keeps line ends unchanged. A file that cannot be opened gives an empty string,
    // which the caller asserts against.
    if (FILE* file = std::fopen(name, "rb")) {
        char chunk[65536];
        // The last chunk is usually short, so only the n bytes just read are appended.
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
        std::fclose(file);
    }
    return bytes;
}

TEST(asset_store, holds_the_files_byte_for_byte) {
    const std::string page = asset_file(ORBALIX_PAGE_FILE);
    const std::string png = asset_file(ORBALIX_PNG_FILE);
    ASSERT_FALSE(page.empty());
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(INDEX_HTML_SIZE, page.size());
    EXPECT_EQ(SCREENSHOT_PNG_SIZE, png.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(INDEX_HTML), INDEX_HTML_SIZE), page);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SCREENSHOT_PNG), SCREENSHOT_PNG_SIZE), png);
}

TEST(asset_store, ends_the_page_with_a_zero_byte_and_both_have_their_form) {
    const std::string page(reinterpret_cast<const char*>(INDEX_HTML), INDEX_HTML_SIZE);
    EXPECT_EQ(page.rfind("<!doctype html>", 0), 0u);
    // The closing tags are 14 characters, so the page must end right there, without a final
    // newline.
    EXPECT_EQ(page.substr(page.size() - 14), "</body></html>");
    // The zero lies just past INDEX_HTML_SIZE, so it is in the array but is not counted in the
    // size.
    EXPECT_EQ(INDEX_HTML[INDEX_HTML_SIZE], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SCREENSHOT_PNG), 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
