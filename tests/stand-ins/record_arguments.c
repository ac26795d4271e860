/* A stand-in for a Windows browser: writes the arguments it was started with,
   as the browser's own parser reads them, one a line in UTF-8, to the file
   that ORBALIX_RECORD names. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>

int main(void) {
    wchar_t path[MAX_PATH], part[MAX_PATH + 8];
    if (GetEnvironmentVariableW(L"ORBALIX_RECORD", path, MAX_PATH) == 0) return 1;
    swprintf(part, MAX_PATH + 8, L"%ls.part", path);
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    FILE* file = _wfopen(part, L"wb");
    if (args == NULL || file == NULL) return 1;
    for (int i = 1; i < count; ++i) {
        char line[4096];
        int length = WideCharToMultiByte(CP_UTF8, 0, args[i], -1, line, sizeof line, NULL, NULL);
        if (length > 0) fprintf(file, "%s\n", line);
    }
    fclose(file);
    /* Whole or not at all for the reader. */
    return MoveFileExW(part, path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
