// The names Windows keeps for its devices.
#pragma once

// Whether the last part of path, up to its first dot or colon and without the
// blanks before that, is one of the names Windows keeps for a device in every
// folder: CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case. If so,
// and device is not null, that name in capitals is written into device,
// which has room for 5 bytes.
bool windows_device_name(const char* path, char* device = nullptr);
