#pragma once
// The end-to-end harness: starts the built .scr with an exact command line,
// acts as the preview host, finds the windows and message boxes the saver
// makes, sends input, and reads the exact exit code.
#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "GiveUp.h"
#include "TestHandles.h"

using namespace std::chrono_literals;

// A path handed over by the test run through the environment (see CMakeLists).
std::wstring ArtifactPath(const wchar_t* variable);
// The ANSI form of a path, as CreateProcessA and the saver see it.
std::string AnsiPath(const std::wstring& path);
// The built module under test.
std::wstring Saver();
// A path as the head of a command line: in double quotes, in ANSI.
std::string Quoted(const std::wstring& path);

// Handles the harness's own messages (its host windows must answer the saver's) while waiting.
void PumpMessagesFor(std::chrono::milliseconds duration);
// Polls until the condition holds or the time is up, pumping messages.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = GiveUp);

struct TWindowInfo {
    HWND Handle = nullptr;
    std::wstring ClassName;
    std::wstring Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    HWND Parent = nullptr; // GetParent: the parent of a child, the owner of a top-level window
    RECT WindowRect{};     // screen pixels
    RECT ClientRect{};
    bool Visible = false;
};
TWindowInfo DescribeWindow(HWND window);
// Every window below parent, of any process, at any depth.
std::vector<TWindowInfo> ChildWindows(HWND parent);

// A process's exit code, or none when it still ran at the end of the wait; a
// failed check prints it as "no exit after 60 s".
struct TExitCode {
    std::optional<DWORD> Code;
    std::chrono::milliseconds Waited{};
    explicit operator bool() const { return Code.has_value(); }
    friend bool operator==(const TExitCode& exit, DWORD code) { return exit.Code == code; }
};
void PrintTo(const TExitCode& exit, std::ostream* out);

class TSaverProcess {
public:
    // Starts the program with exactly this command line (the program's own
    // name included, as the system hands it over).
    TSaverProcess(const std::wstring& program, const std::string& commandLine,
                  const std::wstring& currentDirectory = L"");
    ~TSaverProcess(); // ends the process if it still runs
    TSaverProcess(const TSaverProcess&) = delete;
    TSaverProcess& operator=(const TSaverProcess&) = delete;

    DWORD Id() const { return FProcess.ProcessId; }
    bool Running() const;
    // The exact exit code, once the process has ended within the timeout.
    TExitCode WaitForExit(std::chrono::milliseconds timeout = GiveUp);

    // The process's top-level windows (hidden ones too), newest state.
    std::vector<TWindowInfo> TopLevelWindows() const;
    // Waits for a visible top-level window of the given class; none if the
    // process ends first.
    std::optional<TWindowInfo> WaitForWindow(const std::wstring& className, std::chrono::milliseconds timeout = GiveUp);

private:
    TProcessHandles FProcess;
};

// A host window for previews: a top-level window of the harness whose client
// area has the given size; the saver's preview becomes its child.
class TPreviewHost {
public:
    TPreviewHost(int clientWidth, int clientHeight);
    ~TPreviewHost();
    TPreviewHost(const TPreviewHost&) = delete;
    TPreviewHost& operator=(const TPreviewHost&) = delete;

    HWND Handle() const { return FWindow.Get(); }
    // The window number as the system writes it on a command line.
    std::string Number() const;
    std::vector<TWindowInfo> Children() const;
    void Destroy();
    // Waits until the preview in it has taken every message posted to it so
    // far, and what taking them posted in turn; false if it went first. What
    // must not follow is looked for after this, not after a while.
    bool CaughtUp(HWND preview, std::chrono::milliseconds timeout = GiveUp);

private:
    TWindowHandle FWindow;
};

// A message box of another process.
struct TMessageBoxInfo {
    HWND Handle = nullptr;
    std::wstring Caption;
    std::wstring Text;
    std::vector<int> ButtonIds;
};
std::optional<TMessageBoxInfo> WaitForMessageBox(DWORD processId, std::chrono::milliseconds timeout = GiveUp);
// Whether the process has a message box, shown or still being made.
bool HasMessageBox(DWORD processId);
void PressButton(const TMessageBoxInfo& box, int buttonId);

// A file that test DLLs append lines to; its path is passed to the saver's
// process through the environment variable PORTENA_TEST_MARKER.
class TMarkerFile {
public:
    TMarkerFile();
    ~TMarkerFile();
    TMarkerFile(const TMarkerFile&) = delete;
    TMarkerFile& operator=(const TMarkerFile&) = delete;
    std::vector<std::string> Lines() const;

private:
    std::wstring FPath;
};

// A scratch folder, removed with its files afterwards.
class TScratchFolder {
public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const std::wstring& Path() const { return FPath; }
    std::wstring Copy(const std::wstring& file, const std::wstring& name) const;

private:
    std::wstring FPath;
};

// Puts a file into the system folder under a name for the test's duration,
// putting back what was there before.
class TSystemFileSwap {
public:
    TSystemFileSwap(const std::wstring& file, const std::wstring& systemName);
    ~TSystemFileSwap();
    TSystemFileSwap(const TSystemFileSwap&) = delete;
    TSystemFileSwap& operator=(const TSystemFileSwap&) = delete;

private:
    std::wstring FTarget;
    std::wstring FBackup;
};

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
// The UTF-16 bytes of exactly these characters: terminators are written into
// the text (L"a\0\0"sv).
std::vector<uint8_t> Utf16Bytes(std::wstring_view text);

// Sets a registry value for the test's duration, then deletes it and the keys
// the test had to create for it.
class TRegistryValue {
public:
    TRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type,
                   const std::vector<uint8_t>& data);
    static TRegistryValue Dword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD value);
    static TRegistryValue String(HKEY root, const std::wstring& key, const std::wstring& name,
                                 const std::wstring& value);
    ~TRegistryValue();
    TRegistryValue(TRegistryValue&& other) noexcept;
    TRegistryValue(const TRegistryValue&) = delete;
    TRegistryValue& operator=(const TRegistryValue&) = delete;

private:
    HKEY FRoot;
    std::wstring FKey;
    std::wstring FName;
    std::vector<std::wstring> FCreatedKeys; // deepest last
};

// While it lives, an existing key may be read but not opened with full
// access; afterwards anyone has full access to it again.
class TReadOnlyKey {
public:
    TReadOnlyKey(HKEY root, const wchar_t* path);
    ~TReadOnlyKey();
    TReadOnlyKey(const TReadOnlyKey&) = delete;
    TReadOnlyKey& operator=(const TReadOnlyKey&) = delete;

private:
    void Apply(const wchar_t* sddl);
    HKEY FRoot;
    const wchar_t* FPath;
};
