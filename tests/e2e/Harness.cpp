/*
 * Starts a program, watches it from outside through its windows, message boxes and exit code, and
 * prepares the files, registry values and environment it finds. Waiting for a condition goes
 * through WaitUntil, which pumps this thread's messages between checks so that the host window can
 * answer the other process meanwhile. Window lookups share the enumeration callbacks, which turn
 * handles into TWindowInfo snapshots with DescribeWindow. The types that change the machine do so
 * in their constructors and clean up in their destructors, so the order of declaration in a test
 * matters: whatever the started process must find has to be declared before its TSaverProcess.
 */
#include "Harness.h"
// after windows.h, which it needs
#include <sddl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

std::wstring Utf8ToWide(const std::string& text)
{
    // One UTF-16 unit per UTF-8 byte is enough: sequences of one to three bytes become one unit,
    // four bytes become two. The call gets an explicit length, so no terminator is counted, and
    // its result trims the buffer. Empty text makes it return 0, which leaves an empty string.
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

std::string WideToUtf8(const std::wstring& text)
{
    // A UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair needs four for its
    // two units. "a€" gets a buffer of 6 bytes and is trimmed to 4.
    std::string narrow(text.size() * 3, '\0');
    narrow.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                                      static_cast<int>(narrow.size()), nullptr, nullptr));
    return narrow;
}

std::vector<uint8_t> Utf16Bytes(std::wstring_view text)
{
    // wchar_t has two bytes on Windows, low byte first, so L"ab" gives the four bytes 61 00 62 00.
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return std::vector<uint8_t>(bytes, bytes + text.size() * sizeof(wchar_t));
}

std::wstring ArtifactPath(const wchar_t* variable)
{
    wchar_t value[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(variable, value, MAX_PATH * 2);
    // The call returns 0 for an unset or empty variable, and for a value that does not fit it
    // returns the size needed, terminator included, so both ends of the range have to be refused
    // before the buffer is used.
    if (length == 0 || length >= MAX_PATH * 2)
        throw std::runtime_error("the test run sets no " + WideToUtf8(variable));
    return std::wstring(value, length);
}

std::string AnsiPath(const std::wstring& path)
{
    // Leaves room for double-byte code pages, which take up to two bytes for a character. An empty
    // path gives an empty string, which TSaverProcess relies on to recognize that no directory was
    // asked for.
    std::string ansi(path.size() * 2, '\0');
    ansi.resize(WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), ansi.data(),
                                    static_cast<int>(ansi.size()), nullptr, nullptr));
    return ansi;
}

std::wstring Saver()
{
    return ArtifactPath(L"PORTENA_SAVER");
}

std::string Quoted(const std::wstring& path)
{
    return "\"" + AnsiPath(path) + "\"";
}

void PumpMessagesFor(std::chrono::milliseconds duration)
{
    // The queue is drained before the clock is looked at, so even a duration of zero handles the
    // messages already waiting.
    const auto end = std::chrono::steady_clock::now() + duration;
    do {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // The cast drops fractions, so less than one whole millisecond left counts as none and
        // ends the loop.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        // Sleeps until a message arrives, for at most 10 ms at a time. QS_ALLINPUT also wakes it
        // for messages sent from other threads; PeekMessageW then delivers those, and without that
        // the sender would stay blocked.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 10)),
                                  QS_ALLINPUT);
    } while (std::chrono::steady_clock::now() < end);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is checked before the clock, so a timeout of zero still gives it one try, and
    // a change during the last pause still counts. The wait can therefore overrun the timeout by
    // about one 20 ms pause plus the time the condition takes.
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        PumpMessagesFor(20ms);
    }
}

void PrintTo(const TExitCode& exit, std::ostream* out)
{
    if (!exit.Code) {
        *out << "no exit after " << std::chrono::duration<double>(exit.Waited).count() << " s";
        return;
    }
    *out << "exit code " << *exit.Code;
    // Large codes are usually NTSTATUS values, which are known by their hex form: 3221225477 is
    // followed by (0xC0000005), an access violation. The stream belongs to the caller, so its
    // decimal and lowercase settings are put back.
    if (*exit.Code > 0xFFFF)
        *out << " (0x" << std::hex << std::uppercase << *exit.Code << std::dec << std::nouppercase << ")";
}

// A snapshot taken call by call. The window may vanish in between; the calls that fail then leave
// empty strings and zeros instead of raising an error.
TWindowInfo DescribeWindow(HWND window)
{
    TWindowInfo info;
    info.Handle = window;
    wchar_t text[512];
    info.ClassName.assign(text, GetClassNameW(window, text, 512));
    // WM_GETTEXT, unlike GetWindowText, also reads another process's controls.
    DWORD_PTR length = 0;
    // A plain SendMessage would block the test if the window's thread hangs, so this gives up
    // after 2 seconds. On failure the length must become 0, because the buffer still holds the
    // class name. The reply comes from the other window's procedure, hence the cap at 511
    // characters, the most that fit beside the terminator.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &length))
        length = 0;
    info.Caption.assign(text, std::min<DWORD_PTR>(length, 511));
    info.Style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    info.ExStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    info.Parent = GetParent(window);
    GetWindowRect(window, &info.WindowRect);
    GetClientRect(window, &info.ClientRect);
    info.Visible = IsWindowVisible(window);
    return info;
}

TSaverProcess::TSaverProcess(const std::wstring& program, const std::string& commandLine,
                             const std::wstring& currentDirectory)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string line = commandLine; // CreateProcessA may write into it
    const std::string application = AnsiPath(program);
    const std::string directory = AnsiPath(currentDirectory);
    PROCESS_INFORMATION information{};
    // Naming the program separately keeps Windows from looking for it in the command line, so a
    // test may pass any text there. The null environment hands the child a copy of the harness's
    // own as it is at this moment: variables set later do not reach it. With a null directory it
    // starts in the harness's current one.
    if (!CreateProcessA(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &information))
        throw std::runtime_error("CreateProcessA failed: " + std::to_string(GetLastError()));
    FProcess = TProcessHandles(information);
}

TSaverProcess::~TSaverProcess()
{
    // TerminateProcess returns before the process is gone. Waiting for the end gives the files it
    // had loaded a chance to be released before objects declared earlier, such as a
    // TScratchFolder, try to delete them.
    if (Running()) {
        TerminateProcess(FProcess.Process.Get(), 99);
        WaitForSingleObject(FProcess.Process.Get(), static_cast<DWORD>(std::chrono::milliseconds(GiveUp).count()));
    }
}

bool TSaverProcess::Running() const
{
    // A wait of zero only asks whether the process has ended. Asking GetExitCodeProcess instead
    // would mistake a process that exited with 259 (STILL_ACTIVE) for a running one.
    return WaitForSingleObject(FProcess.Process.Get(), 0) == WAIT_TIMEOUT;
}

TExitCode TSaverProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    // The code is read only after the process has ended, since before that it would be
    // STILL_ACTIVE. Waited carries the timeout that was allowed, not the time that passed.
    if (!WaitUntil([this] { return !Running(); }, timeout))
        return {std::nullopt, timeout};
    DWORD code = 0;
    GetExitCodeProcess(FProcess.Process.Get(), &code);
    return {code, timeout};
}

namespace {
// Travels through EnumWindows as its LPARAM: the process id goes in, the matching windows come
// out.
struct TWindowSearch {
    DWORD ProcessId;
    std::vector<TWindowInfo> Found;
};
// Compares the process first, so that DescribeWindow sends WM_GETTEXT to no unrelated program.
// Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectProcessWindow(HWND window, LPARAM search)
{
    auto* state = reinterpret_cast<TWindowSearch*>(search);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == state->ProcessId)
        state->Found.push_back(DescribeWindow(window));
    return TRUE;
}
// Does not filter by process: in a preview host the children belong to the saver, not to the owner
// of the parent.
BOOL CALLBACK CollectChild(HWND window, LPARAM found)
{
    reinterpret_cast<std::vector<TWindowInfo>*>(found)->push_back(DescribeWindow(window));
    return TRUE;
}
} // namespace

std::vector<TWindowInfo> ChildWindows(HWND parent)
{
    std::vector<TWindowInfo> found;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<TWindowInfo> TSaverProcess::TopLevelWindows() const
{
    TWindowSearch search{FProcess.ProcessId, {}};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The condition becomes true for two reasons, a match or the end of the process; only a match
// fills the result, so the caller can tell them apart.
std::optional<TWindowInfo> TSaverProcess::WaitForWindow(const std::wstring& className,
                                                        std::chrono::milliseconds timeout)
{
    std::optional<TWindowInfo> found;
    WaitUntil(
        [&] {
            for (const TWindowInfo& window : TopLevelWindows())
                if (window.ClassName == className && window.Visible) {
                    found = window;
                    return true;
                }
            return !Running();
        },
        timeout);
    return found;
}

namespace {
// Written by the window procedure while this thread pumps messages, and read by CaughtUp. All
// hosts share it.
WPARAM lastWheel = 0; // the last mouse wheel that a preview handed on to its host
LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL) {
        lastWheel = wParam;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

// WS_CLIPCHILDREN keeps the host from painting its gray background over the preview inside it.
TPreviewHost::TPreviewHost(int clientWidth, int clientHeight)
{
    static const wchar_t className[] = L"PortenaTestHost";
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    RegisterClassW(&windowClass); // fails harmlessly once registered
    // A borderless window: its outer and client rectangles are the same.
    FWindow.Reset(CreateWindowExW(0, className, L"preview host", WS_POPUP | WS_CLIPCHILDREN, 40, 40, clientWidth,
                                  clientHeight, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!FWindow)
        throw std::runtime_error("cannot create the preview host");
    // Hidden on purpose: the saver's entry shows its host window.
}

TPreviewHost::~TPreviewHost()
{
    Destroy();
}

// Lets a test take the host away while a preview still sits in it; Windows destroys child windows
// along with their parent.
void TPreviewHost::Destroy()
{
    FWindow.Reset();
}

std::string TPreviewHost::Number() const
{
    // Window handles have only 32 significant bits, even in 64-bit processes, so the cast loses
    // nothing. Handle 0x10A2C becomes "68140".
    return std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(FWindow.Get())));
}

bool TPreviewHost::CaughtUp(HWND preview, std::chrono::milliseconds timeout)
{
    // A thread takes its posted messages in order, and a child window hands a
    // mouse wheel that it does not take on to its parent: a wheel posted after
    // the others comes back here after them (twice: once for the messages,
    // once for what they posted).
    static WORD turns = 0;
    for (int round = 0; round < 2; ++round) {
        // A new number each round keeps a late wheel from an earlier call from being taken for
        // this one. It sits in the high word, where a wheel message carries its distance: turn 1
        // gives 0x00010000.
        const WPARAM marker = MAKEWPARAM(0, ++turns);
        // A preview that disappears ends the wait at once, and the last IsWindow turns that into
        // false. The timeout applies to each round, so a call may take twice as long.
        if (!PostMessageW(preview, WM_MOUSEWHEEL, marker, 0) ||
            !WaitUntil([&] { return !IsWindow(preview) || lastWheel == marker; }, timeout) || !IsWindow(preview))
            return false;
    }
    return true;
}

std::vector<TWindowInfo> TPreviewHost::Children() const
{
    std::vector<TWindowInfo> found;
    // Needed after Destroy: with a null parent, EnumChildWindows would list the top-level windows
    // of the whole desktop.
    if (FWindow)
        EnumChildWindows(FWindow.Get(), CollectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Knows only a process id, so unlike WaitForWindow it does not stop early when the process ends.
std::optional<TMessageBoxInfo> WaitForMessageBox(DWORD processId, std::chrono::milliseconds timeout)
{
    std::optional<TMessageBoxInfo> box;
    WaitUntil(
        [&] {
            TWindowSearch search{processId, {}};
            EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
            for (const TWindowInfo& window : search.Found) {
                // #32770 is the system's dialog class, which message boxes use. Other visible
                // dialogs of the process match as well, and the first one found is taken.
                if (window.ClassName != L"#32770" || !window.Visible)
                    continue;
                TMessageBoxInfo info;
                info.Handle = window.Handle;
                info.Caption = window.Caption;
                std::vector<TWindowInfo> children;
                EnumChildWindows(window.Handle, CollectChild, reinterpret_cast<LPARAM>(&children));
                for (const TWindowInfo& child : children) {
                    // The control with the message has the id -1, which reads as 0xFFFF in 16
                    // bits. Buttons have ids such as IDOK (1), the values that PressButton
                    // expects.
                    const int id = GetDlgCtrlID(child.Handle);
                    if (id == 0xFFFF)
                        info.Text = child.Caption;
                    else if (child.ClassName == L"Button" && child.Visible)
                        info.ButtonIds.push_back(id);
                }
                box = info;
                return true;
            }
            return false;
        },
        timeout);
    return box;
}

// Looks once, without waiting, and accepts hidden dialogs too, because a box exists for a moment
// before it is shown.
bool HasMessageBox(DWORD processId)
{
    TWindowSearch search{processId, {}};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return std::any_of(search.Found.begin(), search.Found.end(),
                       [](const TWindowInfo& window) { return window.ClassName == L"#32770"; });
}

void PressButton(const TMessageBoxInfo& box, int buttonId)
{
    // Imitates the notification a clicked button sends to its dialog: the id in the low word,
    // BN_CLICKED in the high word. It is posted, so this returns before the box has reacted, and
    // the caller has to wait for the effect.
    PostMessageW(box.Handle, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.Handle, buttonId)));
}

TMarkerFile::TMarkerFile()
{
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // With 0 as the number, the call picks an unused name and creates the empty file, so Lines can
    // open it before anything has been written.
    GetTempFileNameW(folder, L"mrk", 0, path);
    FPath = path;
    // Changes the harness's own environment, which processes started from now on inherit. There is
    // one variable for all, so only one marker file should be alive at a time.
    SetEnvironmentVariableW(L"PORTENA_TEST_MARKER", FPath.c_str());
}

TMarkerFile::~TMarkerFile()
{
    SetEnvironmentVariableW(L"PORTENA_TEST_MARKER", nullptr);
    DeleteFileW(FPath.c_str());
}

std::vector<std::string> TMarkerFile::Lines() const
{
    std::vector<std::string> lines;
    // Sharing for writing lets the file be read while another process still has it open to append.
    const TFileHandle file(CreateFileW(FPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    if (!file)
        return lines;
    std::string text;
    char buffer[4096];
    DWORD read;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    // Splitting waits until all blocks are joined, since a line may cross the border between two
    // 4096-byte reads.
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        // getline removes only the line feed. "a\r\n\r\nb" gives "a" and "b": the carriage return
        // is cut off and the blank line dropped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

TScratchFolder::TScratchFolder()
{
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"scr", 0, path);
    // GetTempFileNameW has created a file under the unique name; it must go before a folder can
    // take that name.
    DeleteFileW(path);
    CreateDirectoryW(path, nullptr);
    FPath = path;
}

// RemoveDirectoryW removes only an empty folder, so the files go first. This covers files directly
// inside, which is where Copy puts them.
TScratchFolder::~TScratchFolder()
{
    {
        WIN32_FIND_DATAW found;
        const TFileSearchHandle search(FindFirstFileW((FPath + L"\\*").c_str(), &found));
        if (search) {
            do {
                const std::wstring name = found.cFileName;
                if (name != L"." && name != L"..")
                    DeleteFileW((FPath + L"\\" + name).c_str());
            } while (FindNextFileW(search.Get(), &found));
        }
    } // the search lets go of the folder before it goes
    RemoveDirectoryW(FPath.c_str());
}

std::wstring TScratchFolder::Copy(const std::wstring& file, const std::wstring& name) const
{
    const std::wstring target = FPath + L"\\" + name;
    // FALSE lets the copy replace a file already there under that name.
    if (!CopyFileW(file.c_str(), target.c_str(), FALSE))
        throw std::runtime_error("cannot copy " + WideToUtf8(file));
    return target;
}

TSystemFileSwap::TSystemFileSwap(const std::wstring& file, const std::wstring& systemName)
{
    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    FTarget = std::wstring(folder) + L"\\" + systemName;
    FBackup = FTarget + L".portena-backup";
    // The present file is renamed, not overwritten, so that the destructor can move it back. If
    // the name is free, there is nothing to keep.
    if (GetFileAttributesW(FTarget.c_str()) != INVALID_FILE_ATTRIBUTES)
        MoveFileExW(FTarget.c_str(), FBackup.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!CopyFileW(file.c_str(), FTarget.c_str(), FALSE))
        throw std::runtime_error("cannot put " + WideToUtf8(systemName) + " into the system folder");
}

// A file that is already gone counts as deleted. Failure is only printed, because an exception
// leaving a destructor would end the whole test run.
TSystemFileSwap::~TSystemFileSwap()
{
    // A process that had the file loaded may have ended only just now: the
    // system lets go of the file a moment later.
    if (!WaitUntil([this] { return DeleteFileW(FTarget.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND; }))
        std::fprintf(stderr, "harness: %s was still in use %s; the next tests find it in the system folder\n",
                     WideToUtf8(FTarget).c_str(), AfterGiveUp().c_str());
    // Without a backup the name was free before, and leaving it empty restores that state.
    if (GetFileAttributesW(FBackup.c_str()) != INVALID_FILE_ATTRIBUTES)
        MoveFileExW(FBackup.c_str(), FTarget.c_str(), MOVEFILE_REPLACE_EXISTING);
}

namespace {
// The key opened with that access, or an empty owner.
TRegistryKeyHandle OpenKey(HKEY root, const std::wstring& path, REGSAM access)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return {};
    return TRegistryKeyHandle(key);
}
} // namespace

TRegistryValue::TRegistryValue(HKEY root, const std::wstring& key, const std::wstring& name, DWORD type,
                               const std::vector<uint8_t>& data)
    : FRoot(root), FKey(key), FName(name)
{
    // Create the path one key at a time, to know which ones were ours.
    std::wstring path;
    size_t start = 0;
    // For "Software\A\B" the prefixes are "Software", "Software\A" and "Software\A\B". At the last
    // one find returns npos, min turns that into the length 12, and start becomes 13, which ends
    // the loop.
    while (start <= key.size()) {
        const size_t end = std::min(key.find(L'\\', start), key.size());
        path = key.substr(0, end);
        // Keys that can be opened already are not recorded, so the destructor leaves them in
        // place.
        if (!OpenKey(root, path, KEY_READ)) {
            HKEY created = nullptr;
            if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr) !=
                ERROR_SUCCESS)
                throw std::runtime_error("cannot create the registry key " + WideToUtf8(path));
            TRegistryKeyHandle owned(created);
            FCreatedKeys.push_back(path);
        }
        start = end + 1;
    }
    const TRegistryKeyHandle opened = OpenKey(root, key, KEY_ALL_ACCESS);
    if (!opened)
        throw std::runtime_error("cannot open the registry key " + WideToUtf8(key));
    if (RegSetValueExW(opened.Get(), name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())) !=
        ERROR_SUCCESS)
        throw std::runtime_error("cannot set the registry value " + WideToUtf8(name));
}

TRegistryValue TRegistryValue::Dword(HKEY root, const std::wstring& key, const std::wstring& name, DWORD value)
{
    std::vector<uint8_t> data(4);
    std::memcpy(data.data(), &value, 4);
    return TRegistryValue(root, key, name, REG_DWORD, data);
}

TRegistryValue TRegistryValue::String(HKEY root, const std::wstring& key, const std::wstring& name,
                                      const std::wstring& value)
{
    // A REG_SZ value is stored with its terminator, hence the extra character: L"ab" takes 6
    // bytes.
    std::vector<uint8_t> data((value.size() + 1) * sizeof(wchar_t));
    std::memcpy(data.data(), value.c_str(), data.size());
    return TRegistryValue(root, key, name, REG_SZ, data);
}

TRegistryValue::TRegistryValue(TRegistryValue&& other) noexcept
    : FRoot(other.FRoot), FKey(std::move(other.FKey)), FName(std::move(other.FName)),
      FCreatedKeys(std::move(other.FCreatedKeys))
{
    // A null root marks the moved-from object as having nothing to undo; otherwise its destructor
    // would delete the value while the new owner still needs it.
    other.FRoot = nullptr;
}

TRegistryValue::~TRegistryValue()
{
    if (!FRoot)
        return;
    // Deletes the value rather than restoring earlier content, so the name should be one that
    // holds nothing worth keeping.
    if (const TRegistryKeyHandle opened = OpenKey(FRoot, FKey, KEY_ALL_ACCESS))
        RegDeleteValueW(opened.Get(), FName.c_str());
    // Goes from the deepest key up, because RegDeleteKeyW refuses a key that still has subkeys.
    for (auto key = FCreatedKeys.rbegin(); key != FCreatedKeys.rend(); ++key)
        RegDeleteKeyW(FRoot, key->c_str());
}

// Stores the pointer, not a copy, so the path must outlive this object, as a string literal does.
TReadOnlyKey::TReadOnlyKey(HKEY root, const wchar_t* path) : FRoot(root), FPath(path)
{
    // P shuts out inherited entries, which could grant more. WRITE_DAC stays allowed because the
    // destructor needs it to lift the restriction. TRegistryValue opens its key with full access
    // both to set and to delete, so one on the same key must be declared before this object and
    // outlive it.
    Apply(L"D:P(A;;0x00070019;;;WD)"); // Everyone: KEY_READ | DELETE | WRITE_DAC
}

TReadOnlyKey::~TReadOnlyKey()
{
    Apply(L"D:P(A;;KA;;;WD)");
}

void TReadOnlyKey::Apply(const wchar_t* sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
        throw std::runtime_error("cannot build a security descriptor");
    // The conversion allocates the descriptor with LocalAlloc, and the caller has to free it.
    const TLocalMemory<PSECURITY_DESCRIPTOR> owned(descriptor);
    // Only the access list is replaced; owner and group stay. A key that cannot be opened is
    // passed over without an error.
    if (const TRegistryKeyHandle key = OpenKey(FRoot, FPath, WRITE_DAC))
        RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor);
}
