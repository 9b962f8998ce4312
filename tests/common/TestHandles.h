#pragma once
// The owners of handles that only the tests make (windows of their own, hooks,
// files, processes), beside the program's own in classlib/win32/Handles.h.
#include <windows.h>

#include "classlib/win32/Handles.h"

namespace HandleTraits {
struct Window {
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DestroyWindow(h); }
};
struct MemoryDC {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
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
using TMemoryDC = TUniqueHandle<HandleTraits::MemoryDC>;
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
