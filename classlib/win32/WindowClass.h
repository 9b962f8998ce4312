#pragma once
// Registers one of our window classes in the program's module, once.
#include <windows.h>

// Throws Exception when the class can be neither found nor registered.
// Without an icon the class takes the program's (ProgramIcon).
void RegisterOwnWindowClass(const wchar_t* name, WNDPROC procedure, UINT style = 0, HICON icon = nullptr);
