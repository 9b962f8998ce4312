// A stand-in for the system's PASSWORD.CPL: notes in the marker file that it
// was loaded and each verification; answers from PORTENA_TEST_VERIFY, one
// character per call ('0' refuses, '1' grants), the last one repeating.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "TestMarker.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        NoteLoaded(module);
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND window)
{
    char answers[64] = "1";
    GetEnvironmentVariableA("PORTENA_TEST_VERIFY", answers, sizeof answers);
    // The library is loaded anew for each close query: count the calls in the marker.
    int calls = 0;
    char markerPath[MAX_PATH] = "";
    GetEnvironmentVariableA("PORTENA_TEST_MARKER", markerPath, MAX_PATH);
    if (FILE* file = std::fopen(markerPath, "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, file))
            if (std::strncmp(line, "VerifyScreenSavePwd", 19) == 0)
                ++calls;
        std::fclose(file);
    }
    const size_t length = std::strlen(answers);
    const char answer = length ? answers[std::min<size_t>(size_t(calls), length - 1)] : '1';
    char line[128];
    std::snprintf(line, sizeof line, "VerifyScreenSavePwd %llu %c",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), answer);
    NoteInMarker(line);
    return answer == '1';
}
