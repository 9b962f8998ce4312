// The program's entry: the run mode from the command line, one preview at a
// time, then the form of the mode (or the system's password change).
#include <windows.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "classlib/win32/Application.h"
#include "classlib/win32/DisplayScale.h"
#include "classlib/win32/Handles.h"
#include "program/Product.h"
#include "program/RunMode.h"
#include "saver/SaverPassword.h"
#include "saver/Unit1.h"
#include "settings/Unit2.h"

namespace {

const char PreviewMutexName[] = PORTENA_INTERNAL_NAME;
const char SaverTitle[] = "ポルテナセーバV1.1";

// Held from the start of a preview until the process ends: its existence
// tells a new preview that one is running.
TKernelHandle SingleInstanceMutex;

// The handle that a window number of the command line names: Windows widens
// 32-bit handle values by sign extension, so all bits set stays all bits set.
HWND WindowFromNumber(uint32_t windowNumber)
{
    return reinterpret_cast<HWND>(WindowHandleValue(windowNumber));
}

bool IsLeadByte(unsigned char byte)
{
    return IsDBCSLeadByte(byte);
}

std::string ProgramPath()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Creating the mutex and learning that it existed is one step, so that two
// previews started at the same moment cannot both run.
bool ClaimPreview()
{
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
    TKernelHandle mutex(CreateMutexA(&attributes, TRUE, PreviewMutexName));
    const DWORD error = GetLastError();
    if (mutex && error == ERROR_ALREADY_EXISTS)
        return false;
    if (!mutex && error == ERROR_ACCESS_DENIED)
        return false; // it exists, made by someone we may not open it for
    SingleInstanceMutex = std::move(mutex);
    return true;
}

// A preview lives no longer than its host's window. A host that crashed or
// was killed destroys nothing, so no WM_DESTROY comes, and a preview left
// idle would hold the mutex against every later one. Checked ten times a
// second by a thread timer: it needs no form, which may not exist yet, and it
// ticks in every message loop of the thread, a failed start's error box too
// (which nobody could read once the host is gone).
constexpr UINT HostWatchMilliseconds = 100;

// The host as the preview found it. A window's number is given again once
// the window is gone, perhaps to another program's window: the host is the
// window of the thread and process recorded at the start, whose handles,
// held open, keep their numbers from being given to anyone else.
struct THost {
    DWORD ThreadId = 0;
    DWORD ProcessId = 0;
    TKernelHandle Thread;
    TKernelHandle Process;
} Host;

bool FindHost()
{
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(HostWindow, &processId);
    if (!threadId)
        return false;
    Host = {threadId, processId, TKernelHandle(OpenThread(SYNCHRONIZE, FALSE, threadId)),
            TKernelHandle(OpenProcess(SYNCHRONIZE, FALSE, processId))};
    return true;
}

bool Ended(const TKernelHandle& handle)
{
    return handle && WaitForSingleObject(handle.Get(), 0) != WAIT_TIMEOUT;
}

bool HostStillThere()
{
    DWORD processId = 0;
    return IsWindow(HostWindow) && GetWindowThreadProcessId(HostWindow, &processId) == Host.ThreadId &&
           processId == Host.ProcessId && !Ended(Host.Thread) && !Ended(Host.Process);
}

void CALLBACK WatchHost(HWND, UINT, UINT_PTR, DWORD)
{
    if (!HostStillThere())
        ExitProcess(0);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const TCommandLine commandLine = ParseCommandLine(SplitCommandLine(GetCommandLineA(), ProgramPath(), IsLeadByte));
    if (commandLine.Rejected)
        return -1;
    SaverMode = commandLine.Mode;
    if (commandLine.WindowNumber)
        HostWindow = WindowFromNumber(*commandLine.WindowNumber);

    if (SaverMode == smPreview && !ClaimPreview())
        return -1;
    // The settings dialog scales its layout to each monitor itself, so that
    // its text stays sharp. The full-screen run and the preview declare
    // nothing: Windows scales them as any such program, so the picture and
    // the drops keep their size at every scale and the preview fills its
    // host's window, which is in the host's own pixels.
    if (SaverMode == smConfig)
        BecomeDpiAware();

    try {
        Application->Initialize();
        switch (SaverMode) {
        case smPreview:
            // A host that is not a window leaves the preview nowhere to draw,
            // and nobody to read an error box: end quietly.
            if (!FindHost())
                return 0;
            SetTimer(nullptr, 0, HostWatchMilliseconds, WatchHost);
            ShowWindow(HostWindow, SW_SHOW);
            Application->CreateForm(Form1);
            break;
        case smConfig:
            Application->CreateForm(Form2);
            break;
        case smSaver:
            Application->SetTitle(SaverTitle);
            Application->CreateForm(Form1);
            break;
        case smPassword:
            if (!commandLine.WindowNumber)
                HostWindow = GetForegroundWindow();
            TSaverPassword::Change(HostWindow);
            break;
        }
        Application->Run();
    } catch (const std::exception& E) {
        // Exception and, as well, what the run time raises (out of memory).
        Application->ShowException(E);
    }
    return 0;
}
