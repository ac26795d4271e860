// File operations whose form differs between platforms.
#pragma once

#include <cstddef>
#include <cstdio>

// Opens a new file at name for writing bytes; fails (errno EEXIST) when a
// file of that name is already there.
std::FILE* create_new_file(const char* name);

// Puts the file from in place of to in one step, replacing a file already
// there unless it may not be written. Sets errno on failure.
bool replace_file(const char* from, const char* to);

// The C run-time's error number for the last failed write or close of the
// file name, which needed that many bytes, with a full disk told as such.
int file_write_error(const char* name, std::size_t needed);

// Whether path names something other than a file or a folder: a device or a
// pipe, which is written into rather than replaced.
bool names_device(const char* path);

// Whether path names where the program's standard output goes.
bool names_standard_output(const char* path);

// The standard output stream, set to take bytes as they are.
std::FILE* binary_standard_output();
