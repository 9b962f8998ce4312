// The yardstick for the saver's cost: the least a full-screen run at ten
// frames a second needs. One window-sized background, scaled once; at each
// tick a plain copy of it, the masked drops drawn with plain loops and one
// blit to the window. Nothing else.
//
// minimal_saver.exe [DROPS [SECONDS [PICTURE_MODULE [WAY]]]]
//   DROPS           drops per frame (default 4)
//   SECONDS         ends by itself after this many seconds (0: only on WM_CLOSE)
//   PICTURE_MODULE  a module whose BACKGROUND and SWEAT bitmaps are used
//                   (the built .scr); without it a gradient and squares
//   WAY             how a frame reaches the window, to tell where a framework's
//                   extra time goes: "blit" (default, one BitBlt on GetDC),
//                   "dibits" (one SetDIBitsToDevice on GetDC),
//                   "paint" (InvalidateRect and UpdateWindow, SetDIBitsToDevice
//                   in WM_PAINT), "paint-savedc" (as "paint", inside SaveDC,
//                   IntersectClipRect, SetViewportOrgEx and RestoreDC)
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TopDownInfo.h"
#include "TestHandles.h"
#include "scene/Drops.h"

namespace {

constexpr int Cell = DropFrameSize;
constexpr int StripFrames = DropFramesPerStrip;
constexpr int Speed = 10;
constexpr UINT_PTR FrameTimer = 1;
constexpr UINT_PTR EndTimer = 2;

struct TSprite {
    int X, Y, Frame;
};

int Width = 0, Height = 0;
std::vector<uint32_t> Background; // scaled once
uint32_t* Frame = nullptr;        // the DIB section that is blitted
HDC FrameDc = nullptr;
BITMAPINFO FrameInfo{};
// The strip's frames, 64 x 64 each, top-down, with a mask byte per pixel.
std::vector<uint32_t> Sprite;
std::vector<uint8_t> Mask;
std::vector<TSprite> Drops;
uint32_t Seed = 12345;
enum class TWay { Blit, DiBits, Paint, PaintSaveDc } Way = TWay::Blit;

uint32_t NextRandom()
{
    Seed = Seed * 1664525u + 1013904223u;
    return Seed >> 8;
}

// Reads a bitmap as 32-bit top-down pixels, scaled to the given size.
bool ReadBitmap(HBITMAP bitmap, int width, int height, std::vector<uint32_t>& pixels, bool halftone)
{
    BITMAP info{};
    if (!GetObjectW(bitmap, sizeof info, &info))
        return false;
    BITMAPINFO header = TopDownInfo(width, height);
    const TWindowDC screen(nullptr);
    const TMemoryDC source(CreateCompatibleDC(screen.Get()));
    const TMemoryDC target(CreateCompatibleDC(screen.Get()));
    void* bits = nullptr;
    const TBitmapHandle scaled(CreateDIBSection(screen.Get(), &header, DIB_RGB_COLORS, &bits, nullptr, 0));
    const TSelectObject sourceSelected(source.Get(), bitmap);
    const TSelectObject targetSelected(target.Get(), scaled.Get());
    SetStretchBltMode(target.Get(), halftone ? HALFTONE : COLORONCOLOR);
    StretchBlt(target.Get(), 0, 0, width, height, source.Get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    GdiFlush();
    pixels.assign(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + size_t(width) * height);
    return true;
}

void LoadPictures(const std::wstring& module)
{
    const TModuleHandle pictures(module.empty() ? nullptr
                                                : LoadLibraryExW(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    const auto picture = [&](const wchar_t* name) {
        return TBitmapHandle(
            pictures ? static_cast<HBITMAP>(LoadImageW(pictures.Get(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                     : nullptr);
    };
    const TBitmapHandle background = picture(L"BACKGROUND");
    const TBitmapHandle strip = picture(L"SWEAT");
    if (!background || !ReadBitmap(background.Get(), Width, Height, Background, true)) {
        Background.resize(size_t(Width) * Height);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                Background[size_t(y) * Width + x] =
                    uint32_t(x * 255 / Width) << 16 | uint32_t(y * 255 / Height) << 8 | 0x40;
    }
    std::vector<uint32_t> stripPixels;
    if (!strip || !ReadBitmap(strip.Get(), Cell * StripFrames, Cell, stripPixels, false)) {
        stripPixels.assign(size_t(Cell) * StripFrames * Cell, 0);
        for (int y = 8; y < Cell - 8; ++y)
            for (int x = 8; x < Cell * StripFrames - 8; ++x)
                if (x % Cell >= 8 && x % Cell < Cell - 8)
                    stripPixels[size_t(y) * Cell * StripFrames + x] = 0x2080FF;
    }
    // The strip's corner pixel is its transparent colour.
    const uint32_t transparent = stripPixels[0] & 0xFFFFFF;
    Sprite.resize(stripPixels.size());
    Mask.resize(stripPixels.size());
    for (size_t i = 0; i < stripPixels.size(); ++i) {
        Sprite[i] = stripPixels[i];
        Mask[i] = (stripPixels[i] & 0xFFFFFF) != transparent;
    }
}

void DrawSprite(const TSprite& drop)
{
    const int stripWidth = Cell * StripFrames;
    for (int row = 0; row < Cell; ++row) {
        const int y = drop.Y + row;
        if (y < 0 || y >= Height)
            continue;
        const uint32_t* source = &Sprite[size_t(row) * stripWidth + drop.Frame * Cell];
        const uint8_t* mask = &Mask[size_t(row) * stripWidth + drop.Frame * Cell];
        uint32_t* target = Frame + size_t(y) * Width;
        for (int column = 0; column < Cell; ++column) {
            const int x = drop.X + column;
            if (x >= 0 && x < Width && mask[column])
                target[x] = source[column];
        }
    }
}

void MoveDrop(TSprite& drop)
{
    drop.Frame = drop.Frame < StripFrames - 1 ? drop.Frame + 1 : StripFrames - 1;
    drop.Y += Speed;
    if (drop.Y > Height) {
        drop.X = int(NextRandom() % unsigned(Width)) - Cell / 2;
        drop.Y = int(NextRandom() % unsigned(Height)) - Cell;
        drop.Frame = 0;
    }
}

void Paint(HDC dc);

void Tick(HWND window)
{
    std::memcpy(Frame, Background.data(), Background.size() * sizeof(uint32_t));
    for (TSprite& drop : Drops) {
        DrawSprite(drop);
        MoveDrop(drop);
    }
    if (Way == TWay::Paint || Way == TWay::PaintSaveDc) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        return;
    }
    const TWindowDC dc(window);
    Paint(dc.Get());
}

void Paint(HDC dc)
{
    if (Way == TWay::Blit) {
        BitBlt(dc, 0, 0, Width, Height, FrameDc, 0, 0, SRCCOPY);
        return;
    }
    const int saved = Way == TWay::PaintSaveDc ? SaveDC(dc) : 0;
    if (Way == TWay::PaintSaveDc) {
        IntersectClipRect(dc, 0, 0, Width, Height);
        SetViewportOrgEx(dc, 0, 0, nullptr);
    }
    SetDIBitsToDevice(dc, 0, 0, DWORD(Width), DWORD(Height), 0, 0, 0, UINT(Height), Frame, &FrameInfo, DIB_RGB_COLORS);
    if (Way == TWay::PaintSaveDc)
        RestoreDC(dc, saved);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == FrameTimer)
            Tick(window);
        else if (wParam == EndTimer)
            SendMessageW(window, WM_CLOSE, 0, 0); // closed as by the probe: DefWindowProc destroys it
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        Paint(BeginPaint(window, &paint));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    int count = 0;
    const TLocalMemory<wchar_t**> argumentList(CommandLineToArgvW(GetCommandLineW(), &count));
    wchar_t* const* const arguments = argumentList.Get();
    const int drops = count > 1 ? _wtoi(arguments[1]) : 4;
    const int seconds = count > 2 ? _wtoi(arguments[2]) : 0;
    const std::wstring module = count > 3 ? arguments[3] : L"";
    const std::wstring way = count > 4 ? arguments[4] : L"blit";
    Way = way == L"dibits"         ? TWay::DiBits
          : way == L"paint"        ? TWay::Paint
          : way == L"paint-savedc" ? TWay::PaintSaveDc
                                   : TWay::Blit;

    Width = GetSystemMetrics(SM_CXSCREEN);
    Height = GetSystemMetrics(SM_CYSCREEN);
    LoadPictures(module);

    FrameInfo = TopDownInfo(Width, Height);
    void* bits = nullptr;
    const TBitmapHandle frameBitmap(CreateDIBSection(nullptr, &FrameInfo, DIB_RGB_COLORS, &bits, nullptr, 0));
    Frame = static_cast<uint32_t*>(bits);
    const TMemoryDC frameDc(CreateCompatibleDC(nullptr));
    FrameDc = frameDc.Get();
    const TSelectObject frameSelected(FrameDc, frameBitmap.Get());
    std::memcpy(Frame, Background.data(), Background.size() * sizeof(uint32_t));

    for (int i = 0; i < drops; ++i)
        Drops.push_back(TSprite{int(NextRandom() % unsigned(Width)) - Cell / 2,
                                int(NextRandom() % unsigned(Height)) - Cell / 2, 0});

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = nullptr;
    windowClass.lpszClassName = L"PortenaMinimalSaver";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"minimal saver", WS_POPUP | WS_VISIBLE, 0,
                                  0, Width, Height, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowCursor(FALSE);
    SetTimer(window, FrameTimer, TickMilliseconds, nullptr);
    if (seconds > 0)
        SetTimer(window, EndTimer, UINT(seconds) * 1000, nullptr);
    Tick(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
