#include "DisplayScale.h"

#include "Handles.h"
#include "SystemLibrary.h"

namespace {
// The values of the system's headers.
const auto PerMonitorAwareV2 = reinterpret_cast<HANDLE>(-4); // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
constexpr int ProcessPerMonitorDpiAware = 2;                 // PROCESS_PER_MONITOR_DPI_AWARE
constexpr int EffectiveDpi = 0;                              // MDT_EFFECTIVE_DPI

HMODULE User32()
{
    return GetModuleHandleW(L"user32.dll");
}

// From Windows 8.1; loaded once and kept while the process runs.
HMODULE Shcore()
{
    static const TModuleHandle library = LoadSystemLibrary("SHCORE.DLL");
    return library.Get();
}

// The user's setting reaches programs unchecked (LogPixels, a number of any size).
int Bounded(long long pixelsPerInch)
{
    return IsPixelsPerInch(pixelsPerInch) ? static_cast<int>(pixelsPerInch) : DefaultPixelsPerInch;
}

// The system's scale: a monitor's where there is no scale per monitor.
int ScreenPixelsPerInch()
{
    TWindowDC screen(nullptr);
    return Bounded(screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0);
}

int PixelsPerInchOf(HMONITOR monitor)
{
    using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    UINT x = 0, y = 0;
    if (const auto getDpi = SystemFunction<TGetDpiForMonitor>(Shcore(), "GetDpiForMonitor");
        getDpi && monitor && SUCCEEDED(getDpi(monitor, EffectiveDpi, &x, &y)) && y > 0)
        return Bounded(y);
    return ScreenPixelsPerInch();
}
} // namespace

void BecomeDpiAware()
{
    using TSetContext = BOOL(WINAPI*)(HANDLE);
    using TSetAwareness = HRESULT(WINAPI*)(int);
    using TSetAware = BOOL(WINAPI*)();
    if (const auto set = SystemFunction<TSetContext>(User32(), "SetProcessDpiAwarenessContext")) {
        // Windows 10 before 1703 knows no v2 and says the parameter is wrong.
        if (set(PerMonitorAwareV2) || GetLastError() == ERROR_ACCESS_DENIED)
            return;
    }
    if (const auto set = SystemFunction<TSetAwareness>(Shcore(), "SetProcessDpiAwareness")) {
        set(ProcessPerMonitorDpiAware);
        return;
    }
    if (const auto set = SystemFunction<TSetAware>(User32(), "SetProcessDPIAware"))
        set();
}

int MonitorPixelsPerInch(POINT point)
{
    return PixelsPerInchOf(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

int WindowPixelsPerInch(HWND window)
{
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    if (const auto getDpi = SystemFunction<TGetDpiForWindow>(User32(), "GetDpiForWindow"))
        if (const UINT pixelsPerInch = getDpi(window))
            return Bounded(pixelsPerInch);
    return PixelsPerInchOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

RECT WindowRectForClient(RECT client, DWORD style, DWORD exStyle, int pixelsPerInch)
{
    using TAdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    RECT rect = client;
    if (const auto adjust = SystemFunction<TAdjustForDpi>(User32(), "AdjustWindowRectExForDpi");
        pixelsPerInch > 0 && adjust && adjust(&rect, style, FALSE, exStyle, static_cast<UINT>(pixelsPerInch)))
        return rect;
    rect = client;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return rect;
}
