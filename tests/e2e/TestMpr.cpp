// A stand-in for the system's MPR.DLL: it notes in the marker file that it was
// loaded (and from where) and how PwdChangePasswordA was called.
#include <windows.h>

#include <cstdio>
#include <cstdint>

#include "TestMarker.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        NoteLoaded(module);
    return TRUE;
}

extern "C" __declspec(dllexport) DWORD WINAPI
    PwdChangePasswordA(LPCSTR provider, HWND owner, DWORD reserved1, DWORD reserved2)
{
    char line[256];
    std::snprintf(line, sizeof line, "PwdChangePasswordA %s %llu %lu %lu", provider ? provider : "(null)",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(owner)),
                  static_cast<unsigned long>(reserved1), static_cast<unsigned long>(reserved2));
    NoteInMarker(line);
    return 0;
}
