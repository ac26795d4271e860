// File operations whose form differs between platforms.
#pragma once

#include <cstddef>
#include <cstdio>

// Room for any path the system accepts, and the temporary's suffix.
constexpr std::size_t temporary_name_size = 4096 + 16;

// Creates name, at most temporary_name_size bytes with its end, as a new file
// for the export to write into (errno EEXIST when something of that name is
// there). Until it is put in place or discarded, other exports can tell that
// it is in use, and an interrupt (Ctrl-C, SIGTERM or SIGHUP; the console
// window closed) removes it before the process ends.
std::FILE* create_temporary(const char* name);

// Closes the temporary, written and flushed to its end, and puts it in place
// of target in one step, replacing a file there unless that one is
// read-only. Gives 0, or the error number, and then the temporary is gone.
int commit_temporary(std::FILE* file, const char* name, const char* target);

// Closes the temporary and removes it.
void discard_temporary(std::FILE* file, const char* name);

// Removes name when it is a temporary that an export left when it was
// killed: no running export has it, and it holds a beginning of capture,
// which is size bytes long. Whether it did.
bool remove_abandoned_temporary(const char* name, const unsigned char* capture, std::size_t size);

// The C run-time's error number for the last failed write or close of the
// file name, which needed that many bytes, with a full disk told as such.
int file_write_error(const char* name, std::size_t needed);

// Whether path names something other than a file or a folder: a device or a
// pipe, which is written into rather than replaced.
bool names_device(const char* path);

// The file that path names once symbolic links are followed, written into
// followed (temporary_name_size bytes); path itself where it is no link, or
// one to nothing.
const char* followed_links(const char* path, char* followed);

// Whether path names where the program's standard output goes.
bool names_standard_output(const char* path);

// The standard output stream, set to take bytes as they are.
std::FILE* binary_standard_output();
