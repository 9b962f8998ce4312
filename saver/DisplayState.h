#pragma once
// Whether anybody can see the display: the state that the system reports to a
// window that registers for it, so that a full-screen run rests while the
// display is off.
#include <windows.h>

#include "classlib/win32/Handles.h"

enum class TDisplayState { Off, On, Dimmed };

// Registers the window for WM_POWERBROADCAST's PBT_POWERSETTINGCHANGE on the
// display's state: the console's display from Windows 8 on
// (GUID_CONSOLE_DISPLAY_STATE), the monitors' power on Vista and 7
// (GUID_MONITOR_POWER_ON). Null where the system refuses.
TPowerNotifyHandle RegisterForDisplayState(HWND window);

// The state that a WM_POWERBROADCAST carries, if it is a change of the
// display's state at all.
bool ReadDisplayState(WPARAM wParam, LPARAM lParam, TDisplayState& state);
