#include "ScreenPatch.h"

#include "scene/MonitorLayout.h"

namespace {

std::vector<TPixelRect> monitors;
int enumerations = 0;
void* originalGetSystemMetrics = nullptr;

int WINAPI PatchedGetSystemMetrics(int index)
{
    const TPixelRect primary = monitors.empty() ? TPixelRect{} : monitors.front();
    const TPixelRect virtualScreen = VirtualScreen(monitors);
    switch (index) {
    case SM_CXSCREEN:
        return primary.Width();
    case SM_CYSCREEN:
        return primary.Height();
    case SM_XVIRTUALSCREEN:
        return virtualScreen.Left;
    case SM_YVIRTUALSCREEN:
        return virtualScreen.Top;
    case SM_CXVIRTUALSCREEN:
        return virtualScreen.Width();
    case SM_CYVIRTUALSCREEN:
        return virtualScreen.Height();
    case SM_CMONITORS:
        return int(monitors.size());
    }
    return reinterpret_cast<decltype(&GetSystemMetrics)>(originalGetSystemMetrics)(index);
}

BOOL WINAPI PatchedEnumDisplayMonitors(HDC, LPCRECT, MONITORENUMPROC visit, LPARAM data)
{
    ++enumerations;
    for (size_t i = 0; i < monitors.size(); ++i) {
        RECT rect{monitors[i].Left, monitors[i].Top, monitors[i].Right, monitors[i].Bottom};
        if (!visit(reinterpret_cast<HMONITOR>(i + 1), nullptr, &rect, data))
            break;
    }
    return TRUE;
}

} // namespace

TScreenPatch::TScreenPatch(std::vector<TPixelRect> layout)
{
    monitors = std::move(layout);
    enumerations = 0;
    FMetrics = std::make_unique<TImportPatch>("user32.dll", "GetSystemMetrics",
                                              reinterpret_cast<void*>(&PatchedGetSystemMetrics));
    originalGetSystemMetrics = FMetrics->Original();
    FEnumeration = std::make_unique<TImportPatch>("user32.dll", "EnumDisplayMonitors",
                                                  reinterpret_cast<void*>(&PatchedEnumDisplayMonitors));
}

TScreenPatch::~TScreenPatch()
{
    FEnumeration.reset();
    FMetrics.reset();
    monitors.clear();
}

void TScreenPatch::SetMonitors(std::vector<TPixelRect> layout)
{
    monitors = std::move(layout);
}

int TScreenPatch::Enumerations() const
{
    return enumerations;
}
