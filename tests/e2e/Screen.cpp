#include "Screen.h"

#include <stdexcept>

#include "Harness.h"

std::vector<uint8_t> SaverResource(const wchar_t* type, const wchar_t* name)
{
    const TModuleHandle module(LoadLibraryExW(Saver().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    HRSRC resource = FindResourceW(module.Get(), name, type);
    if (!resource)
        throw std::runtime_error("the module has no resource " + WideToUtf8(name));
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module.Get(), resource)));
    return std::vector<uint8_t>(data, data + SizeofResource(module.Get(), resource));
}

TDecodedPicture SaverBackground()
{
    return DecodeBitmapResource(SaverResource(RT_BITMAP, L"BACKGROUND"));
}

std::vector<TPixel> ScreenPixels(const RECT& area)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    const TWindowDC screen(nullptr);
    const TMemoryDC memory(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const TBitmapHandle bitmap(CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap)
        throw std::runtime_error("cannot make a bitmap for the screen");
    const TSelectObject selected(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
    std::vector<TPixel> pixels(static_cast<const TPixel*>(bits), static_cast<const TPixel*>(bits) + width * height);
    for (TPixel& pixel : pixels)
        pixel &= 0xFFFFFF; // the byte above blue, green and red is unused
    return pixels;
}

std::optional<std::vector<TPixel>> ScreenAfterChanges(TSaverProcess& run, const RECT& area, std::vector<TPixel> from,
                                                      int changes)
{
    int seen = 0;
    WaitUntil([&] {
        if (!run.Running())
            return true;
        std::vector<TPixel> now = ScreenPixels(area);
        if (now != from) {
            from = std::move(now);
            ++seen;
        }
        return seen == changes;
    });
    if (seen < changes)
        return std::nullopt;
    return from;
}
