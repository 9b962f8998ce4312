#pragma once
// The display's scale in pixels per inch (96 is 100 %), and the process's
// awareness of it. Windows tells a process that declares no awareness 96
// everywhere and stretches its windows as bitmaps. Every function here finds
// what it needs at run time, so the module still runs where it is missing.
#include <windows.h>

// The density of a layout's pixels, and what a process unaware of scales sees.
constexpr int DefaultPixelsPerInch = 96;
// The scales that Windows offers run from 50 % to 1000 %. Outside them a
// value is nobody's scale (a broken setting, or a message made up by
// another program) and laying a window out at it would lose the window.
constexpr int LowestPixelsPerInch = 48;
constexpr int HighestPixelsPerInch = 960;
inline bool IsPixelsPerInch(long long value)
{
    return value >= LowestPixelsPerInch && value <= HighestPixelsPerInch;
}

// WM_DPICHANGED, from Windows 8.1: a window of a process aware of each
// monitor's scale went to another scale. wParam: the new pixels per inch
// (x, y); lParam: the RECT that Windows suggests for the window.
constexpr UINT DpiChangedMessage = 0x02E0;

// Makes the process aware of each monitor's scale as far as this Windows
// offers it: per-monitor v2 (Windows 10 1703), per-monitor (8.1), the system's
// scale (Vista to 8). Only before the process's first window; an awareness
// already set (by a manifest, or by Wine) stays.
void BecomeDpiAware();

// The scale of the monitor nearest to a point of the screen; the scale that a
// window is drawn at. Either is 96 where the system gives a value that is no
// scale.
int MonitorPixelsPerInch(POINT point);
int WindowPixelsPerInch(HWND window);
// The window rectangle around a client rectangle, with the borders of that
// scale; 0 for the system's.
RECT WindowRectForClient(RECT client, DWORD style, DWORD exStyle, int pixelsPerInch);
