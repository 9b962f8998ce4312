#pragma once
// The run mode and the host's window, program-wide: set once by the entry
// from the command line, read by the windows that it creates.
#include <windows.h>

#include "program/SaverMode.h"

extern TSaverMode SaverMode;
extern HWND HostWindow;
