#pragma once
// One move-only owner per kind of Win32 handle, so that no code of ours closes
// a handle by hand.
#include <windows.h>

#include <utility>

template <class Traits> class TUniqueHandle {
public:
    using Handle = typename Traits::Handle;

    TUniqueHandle() = default;
    explicit TUniqueHandle(Handle handle) : FHandle(handle) {}
    TUniqueHandle(TUniqueHandle&& other) noexcept : FHandle(other.Release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;
    ~TUniqueHandle() { Reset(); }

    Handle Get() const { return FHandle; }
    explicit operator bool() const { return FHandle != Traits::Invalid(); }
    Handle Release() { return std::exchange(FHandle, Traits::Invalid()); }
    void Reset(Handle handle = Traits::Invalid())
    {
        if (FHandle != Traits::Invalid())
            Traits::Close(FHandle);
        FHandle = handle;
    }

private:
    Handle FHandle = Traits::Invalid();
};

namespace HandleTraits {
template <class T> struct GdiObject {
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};
struct Module {
    using Handle = HMODULE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { FreeLibrary(h); }
};
struct Kernel {
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { CloseHandle(h); }
};
struct PowerNotify {
    using Handle = HPOWERNOTIFY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { UnregisterPowerSettingNotification(h); }
};
struct RegistryKey {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};
} // namespace HandleTraits

using TBitmapHandle = TUniqueHandle<HandleTraits::GdiObject<HBITMAP>>;
using TFontHandle = TUniqueHandle<HandleTraits::GdiObject<HFONT>>;
using TBrushHandle = TUniqueHandle<HandleTraits::GdiObject<HBRUSH>>;
using TModuleHandle = TUniqueHandle<HandleTraits::Module>;
using TKernelHandle = TUniqueHandle<HandleTraits::Kernel>;
using TRegistryKeyHandle = TUniqueHandle<HandleTraits::RegistryKey>;
using TPowerNotifyHandle = TUniqueHandle<HandleTraits::PowerNotify>;

// A window's device context, released to that window.
class TWindowDC {
public:
    explicit TWindowDC(HWND window) : FWindow(window), FDC(GetDC(window)) {}
    // GetDCEx's DCX_ flags in place of those the window's styles give.
    TWindowDC(HWND window, DWORD flags) : FWindow(window), FDC(GetDCEx(window, nullptr, flags)) {}
    ~TWindowDC()
    {
        if (FDC)
            ReleaseDC(FWindow, FDC);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC Get() const { return FDC; }

private:
    HWND FWindow;
    HDC FDC;
};

// Puts the previous object back into the DC when it goes out of scope.
class TSelectObject {
public:
    TSelectObject(HDC dc, HGDIOBJ object) : FDC(dc), FPrevious(SelectObject(dc, object)) {}
    ~TSelectObject() { SelectObject(FDC, FPrevious); }
    TSelectObject(const TSelectObject&) = delete;
    TSelectObject& operator=(const TSelectObject&) = delete;

private:
    HDC FDC;
    HGDIOBJ FPrevious;
};
