// A stand-in for the system's screen-saver settings, for screenshots: a host
// window with the live preview inside it, in one process (under Wine, what
// another process draws inside the host is not shown).
#include <windows.h>

#include "program/RunMode.h"
#include "classlib/win32/Application.h"
#include "saver/Unit1.h"

namespace {
LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"PreviewDemoFrame";
    RegisterClassW(&windowClass);
    // A frame like the settings' monitor picture, with the 152 x 112 preview area inside.
    HWND frame = CreateWindowExW(0, L"PreviewDemoFrame", L"スクリーン セーバーの設定",
                                 WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 380, 280, 260, 220, nullptr,
                                 nullptr, instance, nullptr);
    HWND monitor = CreateWindowExW(WS_EX_CLIENTEDGE, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 46, 20, 160,
                                   120, frame, nullptr, instance, nullptr);
    HWND host =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 48, 22, 152, 112, frame, nullptr, instance, nullptr);
    (void)monitor;
    SaverMode = smPreview;
    HostWindow = host;
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const std::exception& e) {
        Application->ShowException(e);
    }
    return 0;
}
