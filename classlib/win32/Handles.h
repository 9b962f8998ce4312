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
struct Window {
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DestroyWindow(h); }
};
template <class T> struct GdiObject {
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};
struct MemoryDC {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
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
struct RegistryKey {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};
// CreateFile and FindFirstFile fail with INVALID_HANDLE_VALUE, not null.
struct File {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { CloseHandle(h); }
};
struct FileSearch {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { FindClose(h); }
};
struct Hook {
    using Handle = HHOOK;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { UnhookWindowsHookEx(h); }
};
// Memory the system allocated for the caller with LocalAlloc (security
// descriptors, CommandLineToArgvW's array).
template <class T> struct LocalMemory {
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { LocalFree(reinterpret_cast<HLOCAL>(h)); }
};
} // namespace HandleTraits

using TWindowHandle = TUniqueHandle<HandleTraits::Window>;
using TBitmapHandle = TUniqueHandle<HandleTraits::GdiObject<HBITMAP>>;
using TFontHandle = TUniqueHandle<HandleTraits::GdiObject<HFONT>>;
using TBrushHandle = TUniqueHandle<HandleTraits::GdiObject<HBRUSH>>;
using TMemoryDC = TUniqueHandle<HandleTraits::MemoryDC>;
using TModuleHandle = TUniqueHandle<HandleTraits::Module>;
using TKernelHandle = TUniqueHandle<HandleTraits::Kernel>;
using TRegistryKeyHandle = TUniqueHandle<HandleTraits::RegistryKey>;
using TFileHandle = TUniqueHandle<HandleTraits::File>;
using TFileSearchHandle = TUniqueHandle<HandleTraits::FileSearch>;
using THookHandle = TUniqueHandle<HandleTraits::Hook>;
template <class T> using TLocalMemory = TUniqueHandle<HandleTraits::LocalMemory<T>>;

// The process and the thread that CreateProcess hands over, each closed with
// its owner.
struct TProcessHandles {
    TProcessHandles() = default;
    explicit TProcessHandles(const PROCESS_INFORMATION& information)
        : Process(information.hProcess), Thread(information.hThread), ProcessId(information.dwProcessId),
          ThreadId(information.dwThreadId)
    {
    }
    TKernelHandle Process;
    TKernelHandle Thread;
    DWORD ProcessId = 0;
    DWORD ThreadId = 0;
};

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
