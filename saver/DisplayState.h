#pragma once
// Whether anybody can see the display: the state that the system reports to a
// window that registers for it, so that a full-screen run rests while the
// display is off.
#include <windows.h>

#include "classlib/win32/Handles.h"

enum class TDisplayState { Off, On, Dimmed };

// The two settings, as the system's headers define them.
inline constexpr GUID ConsoleDisplayState{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
inline constexpr GUID MonitorPowerOn{0x02731015, 0x4510, 0x4526, {0x99, 0xe6, 0xe5, 0xa1, 0x7e, 0xbd, 0x1a, 0xea}};

// Registers the window for WM_POWERBROADCAST's PBT_POWERSETTINGCHANGE on the
// display's state: the console's display from Windows 8 on
// (GUID_CONSOLE_DISPLAY_STATE), the monitors' power on Vista and 7
// (GUID_MONITOR_POWER_ON). Null where the system refuses.
TPowerNotifyHandle RegisterForDisplayState(HWND window);

// The state that a WM_POWERBROADCAST carries, if it is a change of the
// display's state at all.
bool ReadDisplayState(WPARAM wParam, LPARAM lParam, TDisplayState& state);
