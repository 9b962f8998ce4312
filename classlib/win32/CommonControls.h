#pragma once
// The common controls, loaded from the system folder the first time a window
// of a system class is made: only the settings dialog makes any, so the
// full-screen run and the preview never map the library.
#include <windows.h>

#include <commctrl.h>

struct TCommonControls {
    decltype(&::SetWindowSubclass) SetWindowSubclass = nullptr;
    decltype(&::RemoveWindowSubclass) RemoveWindowSubclass = nullptr;
    decltype(&::DefSubclassProc) DefSubclassProc = nullptr;
};

// Loads the library and registers its classes (the standard ones and the
// slider) once; throws Exception when the library or one of its functions is
// missing.
const TCommonControls& CommonControls();
