// preview_host MODE SAVER: a preview host in a process of its own, as the
// system's settings are. Its window gets the preview of SAVER (/p) as a child;
// then with MODE exit the process ends with ExitProcess as soon as the test
// has seen the preview (it posts WM_APP), destroying nothing (as a crash
// would leave it), and with MODE wait it waits to be killed. MODE wait16 is wait with the window's number in its low 16
// bits only, which Windows takes for the window as well. Exit code 2 when the preview never showed.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "../common/GiveUp.h"

namespace {

bool seen = false; // the test has seen the preview

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP) {
        seen = true;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void PumpFor(DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    MSG message;
    while (GetTickCount64() < end) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
}

// Pumps until done holds or the test's give-up has passed.
template <typename TDone> bool PumpUntil(TDone done)
{
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(std::chrono::milliseconds(GiveUp).count());
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        PumpFor(10);
    }
    return true;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 3)
        return 3;
    const std::wstring mode = arguments[1], saver = arguments[2];
    LocalFree(arguments);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"PortenaTestHostProcess";
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, L"preview host process", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                        40, 40, 152, 112, nullptr, nullptr, instance, nullptr);
    const UINT_PTR number = reinterpret_cast<UINT_PTR>(window);
    std::wstring commandLine =
        L"\"" + saver + L"\" /p " + std::to_wstring(mode == L"wait16" ? number & 0xFFFF : number);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!window || !CreateProcessW(saver.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process))
        return 3;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!PumpUntil([window] { return FindWindowExW(window, nullptr, L"TForm1", nullptr) != nullptr; }))
        return 2;
    if (mode == L"exit") {
        // Ending at once could take the window away before the test finds
        // the preview in it.
        PumpUntil([] { return seen; });
        ExitProcess(0);
    }
    for (;;)
        PumpFor(1000);
}
