#pragma once
// For the test DLLs: a line appended to the marker file that the harness
// names in PORTENA_TEST_MARKER, so that it sees what ran in the saver.
#include <windows.h>

#include <cstdio>

inline void NoteInMarker(const char* line)
{
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("PORTENA_TEST_MARKER", path, MAX_PATH))
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

// DllMain's note that the DLL was loaded, and from where.
inline void NoteLoaded(HINSTANCE module)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, MAX_PATH);
    char line[MAX_PATH + 16];
    std::snprintf(line, sizeof line, "loaded %s", path);
    NoteInMarker(line);
}
