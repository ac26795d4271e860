#pragma once

// Writes the embedded capture to path, reports the result, and gives the exit code.
int export_screenshot(const char* path, const char* theme);
