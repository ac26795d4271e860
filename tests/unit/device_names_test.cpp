/*
 * Checks which paths name a Windows device and that the device comes back in capitals. The name is
 * judged from the last path component, up to its first dot or colon, with blanks before that
 * ignored.
 */
#include <gtest/gtest.h>

#include <string>

#include "device_names.h"

namespace {

struct device_case {
    const char* path;
    const char* device;  // null: a plain file name
};

class windows_device_name_of : public testing::TestWithParam<device_case> {};

TEST_P(windows_device_name_of, path) {
    // Four characters and the closing zero, enough for the longest names such as COM1 and LPT9.
    char device[5] = "";
    const bool found = windows_device_name(GetParam().path, device);
    if (GetParam().device == nullptr) {
        EXPECT_FALSE(found);
    } else {
        EXPECT_TRUE(found);
        EXPECT_STREQ(device, GetParam().device);
    }
}

// COM3 matches but COM0 and COM10 do not: one digit from 1 to 9 is needed. A device name used as a
// directory, or on a network share, is a plain file.
INSTANTIATE_TEST_SUITE_P(names, windows_device_name_of, testing::Values(
    device_case{"NUL", "NUL"},
    device_case{"nul", "NUL"},
    device_case{"Con", "CON"},
    device_case{"prn", "PRN"},
    device_case{"AUX", "AUX"},
    device_case{"COM1", "COM1"},
    device_case{"lpt9", "LPT9"},
    device_case{"nul.png", "NUL"},
    device_case{"NUL.tar.gz", "NUL"},
    device_case{"nul .png", "NUL"},
    device_case{"NUL:", "NUL"},
    device_case{".\\NUL", "NUL"},
    device_case{"C:\\shots\\nul.png", "NUL"},
    device_case{"C:NUL", "NUL"},
    device_case{"shots/com3.png", "COM3"},
    device_case{"COM0", nullptr},
    device_case{"COM10", nullptr},
    device_case{"LPT", nullptr},
    device_case{"NULL", nullptr},
    device_case{"nul2.png", nullptr},
    device_case{"annul", nullptr},
    device_case{"shot.nul", nullptr},
    device_case{"NUL\\shot.png", nullptr},
    device_case{"\\\\server\\share\\nul", nullptr},
    device_case{"", nullptr}));

}  // namespace
