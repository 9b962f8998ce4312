#pragma once
// While it lives, the test program sees the monitors it is given: the first
// is the primary (its size is SM_CXSCREEN x SM_CYSCREEN), GetSystemMetrics
// reports their count and virtual screen, EnumDisplayMonitors lists them.
#include <windows.h>

#include <memory>
#include <vector>

#include "ImportPatch.h"
#include "classlib/portable/Pixels.h"

class TScreenPatch {
public:
    explicit TScreenPatch(std::vector<TPixelRect> monitors);
    ~TScreenPatch();
    TScreenPatch(const TScreenPatch&) = delete;
    TScreenPatch& operator=(const TScreenPatch&) = delete;

    // Another layout, as after a monitor was plugged in or out.
    void SetMonitors(std::vector<TPixelRect> monitors);
    // How often the monitors were listed since the patch began: once each
    // time the saver covers them anew.
    int Enumerations() const;

private:
    std::unique_ptr<TImportPatch> FMetrics;
    std::unique_ptr<TImportPatch> FEnumeration;
};
