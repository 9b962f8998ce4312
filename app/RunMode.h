#pragma once
// The run mode and the host's window, set once by the entry from the command line.
#include <windows.h>

#include "app/CommandLine.h"

extern TSaverMode SaverMode;
extern HWND HostWindow;

// The handle that a window number of the command line names: Windows widens
// 32-bit handle values by sign extension, so all bits set stays all bits set.
inline HWND WindowFromNumber(uint32_t windowNumber)
{
    return reinterpret_cast<HWND>(WindowHandleValue(windowNumber));
}
