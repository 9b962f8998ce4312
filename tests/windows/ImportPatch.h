#pragma once
// Points one of the test program's imports at a function of the test's own
// while the patch lives, so that a test can make a system call fail on cue.
#include <windows.h>

class TImportPatch {
public:
    // dll and function as the program imports them ("gdi32.dll", "CreateDIBSection");
    // throws std::runtime_error when the program does not import it.
    TImportPatch(const char* dll, const char* function, void* replacement);
    ~TImportPatch();
    TImportPatch(const TImportPatch&) = delete;
    TImportPatch& operator=(const TImportPatch&) = delete;

    // The function that the import named before the patch.
    void* Original() const { return FOriginal; }

private:
    void** FSlot = nullptr;
    void* FOriginal = nullptr;
};
