// Measures a full-screen program from outside: time to its first frame on the
// screen, its CPU time per second, and for a long run its GDI and user
// objects, handles and private memory at the start and the end, and whether
// the frame still changes. Prints a small table and one RESULT line that the
// scripts read.
//
// perf_probe.exe [--drops N] [--settle S] [--measure S] [--soak S] [--display off] [--label NAME] PROGRAM [ARGS...]
//   --drops N    stores N as the saver's drop count for the run (deleted after)
//   --settle S   seconds between the first frame and the CPU window (default 2)
//   --measure S  length of the CPU window in seconds (default 10)
//   --soak S     then runs S more seconds and takes the figures again
//   --display off  tells the program's windows, after the settling, that the
//                display went off, as the system does, before anything is measured
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "saver/DisplayState.h"
#include "TopDownInfo.h"
#include "TestHandles.h"
#include "program/Product.h"

namespace {

const wchar_t SettingsKey[] = L"" PORTENA_SETTINGS_KEY;
const wchar_t CountValue[] = L"SWEAT";

double Now()
{
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

// A 32-bit top-down DIB section of that size, and where its pixels are.
HBITMAP CreateTopDownBitmap(int width, int height, const uint32_t*& pixels)
{
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<const uint32_t*>(bits);
    return bitmap;
}

// A copy of the whole screen.
class TScreenShot {
public:
    TScreenShot()
        : FWidth(GetSystemMetrics(SM_CXSCREEN)), FHeight(GetSystemMetrics(SM_CYSCREEN)),
          FBitmap(CreateTopDownBitmap(FWidth, FHeight, FBits)), FDc(CreateCompatibleDC(nullptr)),
          FSelected(FDc.Get(), FBitmap.Get())
    {
    }
    TScreenShot(const TScreenShot&) = delete;
    TScreenShot& operator=(const TScreenShot&) = delete;

    void Take()
    {
        {
            const TWindowDC screen(nullptr);
            BitBlt(FDc.Get(), 0, 0, FWidth, FHeight, screen.Get(), 0, 0, SRCCOPY);
        }
        GdiFlush();
    }
    uint32_t At(int x, int y) const { return FBits[size_t(y) * FWidth + x] & 0xFFFFFF; }
    std::vector<uint32_t> Points() const
    {
        // A 7 x 7 grid away from the edges.
        std::vector<uint32_t> points;
        for (int j = 1; j <= 7; ++j)
            for (int i = 1; i <= 7; ++i)
                points.push_back(At(FWidth * i / 8, FHeight * j / 8));
        return points;
    }
    size_t CountDifferences(const TScreenShot& other) const
    {
        size_t count = 0;
        for (size_t i = 0; i < size_t(FWidth) * FHeight; ++i)
            count += (FBits[i] & 0xFFFFFF) != (other.FBits[i] & 0xFFFFFF);
        return count;
    }

private:
    // In this order: the bitmap goes back out of the DC before either is deleted.
    int FWidth = 0, FHeight = 0;
    const uint32_t* FBits = nullptr;
    TBitmapHandle FBitmap;
    TMemoryDC FDc;
    TSelectObject FSelected;
};

// A picture, not a blank window: most of the points changed from the desktop,
// and they are not all one colour.
bool ShowsAFrame(const std::vector<uint32_t>& desktop, const std::vector<uint32_t>& now)
{
    size_t changed = 0;
    bool varied = false;
    for (size_t i = 0; i < now.size(); ++i) {
        changed += now[i] != desktop[i];
        varied = varied || now[i] != now[0];
    }
    return varied && changed * 2 > now.size();
}

// The system's handle table, counted for one process. Wine's
// GetProcessHandleCount answers 0, so the table is asked directly.
struct THandleEntry {
    ULONG OwnerPid;
    BYTE ObjectType;
    BYTE HandleFlags;
    USHORT HandleValue;
    PVOID ObjectPointer;
    ULONG AccessMask;
};
struct THandleTable {
    ULONG Count;
    THandleEntry Handle[1];
};
using TNtQuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

std::optional<unsigned long> HandleCount(HANDLE process, DWORD processId, const char** how)
{
    DWORD count = 0;
    if (GetProcessHandleCount(process, &count) && count > 0) {
        *how = "GetProcessHandleCount";
        return count;
    }
    auto query = reinterpret_cast<TNtQuerySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query)
        return std::nullopt;
    constexpr ULONG SystemHandleInformation = 16;
    constexpr LONG InfoLengthMismatch = static_cast<LONG>(0xC0000004);
    std::vector<uint8_t> buffer(1 << 16);
    for (int attempt = 0; attempt < 12; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(SystemHandleInformation, buffer.data(), ULONG(buffer.size()), &needed);
        if (status == InfoLengthMismatch) {
            buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 4096));
            continue;
        }
        if (status < 0)
            return std::nullopt;
        const auto* table = reinterpret_cast<const THandleTable*>(buffer.data());
        unsigned long mine = 0;
        for (ULONG i = 0; i < table->Count; ++i)
            mine += table->Handle[i].OwnerPid == processId;
        *how = "NtQuerySystemInformation";
        return mine;
    }
    return std::nullopt;
}

// Wine answers 0 for another process's CPU times, private memory and GUI
// objects; the same figures are then read from Linux (/proc, seen as Z:\proc)
// and from the process's own GDI table. The child is found by a token in its
// environment, which Wine hands on to the Linux process.
std::string ReadWholeFile(const std::wstring& path)
{
    std::string text;
    const TFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    if (!file)
        return text;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    return text;
}

std::vector<std::wstring> NumericEntries(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const TFileSearchHandle search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (!name.empty() && name.find_first_not_of(L"0123456789") == std::wstring::npos)
            names.push_back(name);
    } while (FindNextFileW(search.Get(), &found));
    return names;
}

std::string EnvironmentEntry(const std::string& environment, const std::string& name)
{
    const std::string wanted = name + "=";
    for (size_t at = 0; at < environment.size();) {
        const size_t end = std::min(environment.find('\0', at), environment.size());
        if (environment.compare(at, wanted.size(), wanted) == 0)
            return environment.substr(at, end - at);
        at = end + 1;
    }
    return "";
}

unsigned long long StartTime(const std::string& stat)
{
    // Field 22, counted after the name in parentheses.
    size_t at = stat.rfind(')');
    if (at == std::string::npos)
        return 0;
    const char* field = stat.c_str() + at + 2;
    for (int i = 3; i < 22 && field; ++i) {
        field = std::strchr(field, ' ');
        if (field)
            ++field;
    }
    return field ? std::strtoull(field, nullptr, 10) : 0;
}

// The newest Linux process on this display whose command line names the program.
std::wstring LinuxProcessOf(const std::string& programName)
{
    const std::string display = EnvironmentEntry(ReadWholeFile(L"Z:\\proc\\self\\environ"), "DISPLAY");
    std::wstring best;
    unsigned long long bestStart = 0;
    for (const std::wstring& pid : NumericEntries(L"Z:\\proc")) {
        const std::wstring folder = L"Z:\\proc\\" + pid;
        const std::string commandLine = ReadWholeFile(folder + L"\\cmdline");
        if (commandLine.find(programName) == std::string::npos ||
            EnvironmentEntry(ReadWholeFile(folder + L"\\environ"), "DISPLAY") != display)
            continue;
        const unsigned long long start = StartTime(ReadWholeFile(folder + L"\\stat"));
        if (best.empty() || start > bestStart) {
            best = folder;
            bestStart = start;
        }
    }
    return best;
}

// The display's X server and the Wine server, whose work for the program's
// drawing and messages is not in its own CPU time. An X server that chose its
// own display number (-displayfd) does not name it on its command line: the
// session that started it gives its process in PORTENA_XSERVER_PID.
std::wstring LinuxHelperOf(const char* name)
{
    char serverPid[16] = {};
    if (std::string(name) == "Xvfb" && GetEnvironmentVariableA("PORTENA_XSERVER_PID", serverPid, sizeof serverPid) > 0)
        return L"Z:\\proc\\" + std::wstring(serverPid, serverPid + std::strlen(serverPid));
    const std::string display = EnvironmentEntry(ReadWholeFile(L"Z:\\proc\\self\\environ"), "DISPLAY");
    const std::string displayValue = display.substr(display.find('=') + 1);
    for (const std::wstring& pid : NumericEntries(L"Z:\\proc")) {
        const std::wstring folder = L"Z:\\proc\\" + pid;
        const std::string commandLine = ReadWholeFile(folder + L"\\cmdline");
        const std::string program = commandLine.substr(0, commandLine.find('\0'));
        if (program.find(name) == std::string::npos)
            continue;
        const bool sameDisplay = std::string(name) == "Xvfb"
                                     ? commandLine.find(std::string(1, '\0') + displayValue + '\0') != std::string::npos
                                     : EnvironmentEntry(ReadWholeFile(folder + L"\\environ"), "DISPLAY") == display;
        if (sameDisplay)
            return folder;
    }
    return L"";
}

// Time on a CPU of all the process's threads, in seconds.
double LinuxCpuSeconds(const std::wstring& process)
{
    double total = 0;
    for (const std::wstring& task : NumericEntries(process + L"\\task"))
        total += std::strtod(ReadWholeFile(process + L"\\task\\" + task + L"\\schedstat").c_str(), nullptr) / 1e9;
    return total;
}

// Resident memory of the process's own (not shared) pages.
std::optional<size_t> LinuxPrivateBytes(const std::wstring& process)
{
    const std::string rollup = ReadWholeFile(process + L"\\smaps_rollup");
    size_t total = 0;
    bool any = false;
    for (const char* field : {"Private_Clean:", "Private_Dirty:"}) {
        const size_t at = rollup.find(field);
        if (at == std::string::npos)
            continue;
        total += size_t(std::strtoull(rollup.c_str() + at + std::strlen(field), nullptr, 10)) * 1024;
        any = true;
    }
    return any ? std::optional<size_t>(total) : std::nullopt;
}

// Wine keeps each process's GDI objects in a table the PEB points to
// (GdiSharedHandleTable); the live entries carry a type.
struct TGdiEntry {
    uint64_t Object;
    uint32_t Owner;
    uint8_t ExtTypeAndStock; // seven bits of extended type, the top bit marks a stock object
    uint8_t Generation;
    uint8_t Type;
    uint8_t Flags;
    uint64_t UserPointer;
};
static_assert(sizeof(TGdiEntry) == 24);
constexpr size_t GdiTableEntries = 0x10000;

struct TBasicInformation {
    LONG ExitStatus;
    PVOID PebBaseAddress;
    ULONG_PTR AffinityMask;
    LONG BasePriority;
    ULONG_PTR UniqueProcessId;
    ULONG_PTR InheritedFromUniqueProcessId;
};
using TNtQueryInformationProcess = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

std::optional<unsigned long> GdiTableCount(HANDLE process)
{
    auto query = reinterpret_cast<TNtQueryInformationProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    TBasicInformation basic{};
    if (!query || query(process, 0, &basic, sizeof basic, nullptr) < 0 || !basic.PebBaseAddress)
        return std::nullopt;
    const size_t tableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;
    void* table = nullptr;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, static_cast<const char*>(basic.PebBaseAddress) + tableOffset, &table, sizeof table,
                           &read) ||
        !table)
        return std::nullopt;
    std::vector<TGdiEntry> entries(GdiTableEntries);
    if (!ReadProcessMemory(process, table, entries.data(), entries.size() * sizeof(TGdiEntry), &read))
        return std::nullopt;
    unsigned long live = 0;
    for (size_t i = 0; i < read / sizeof(TGdiEntry); ++i)
        live += entries[i].Type != 0 && !(entries[i].ExtTypeAndStock & 0x80);
    return live;
}

struct TWindowCount {
    DWORD ProcessId;
    unsigned long Count;
};
BOOL CALLBACK CountChildWindow(HWND, LPARAM state)
{
    ++reinterpret_cast<TWindowCount*>(state)->Count;
    return TRUE;
}
BOOL CALLBACK CountProcessWindow(HWND window, LPARAM state)
{
    auto* count = reinterpret_cast<TWindowCount*>(state);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == count->ProcessId) {
        ++count->Count;
        EnumChildWindows(window, CountChildWindow, state);
    }
    return TRUE;
}
unsigned long WindowCount(DWORD processId)
{
    TWindowCount count{processId, 0};
    EnumWindows(CountProcessWindow, reinterpret_cast<LPARAM>(&count));
    return count.Count;
}

struct TSample {
    DWORD GdiObjects = 0;
    DWORD UserObjects = 0;
    const char* GdiHow = "GetGuiResources";
    const char* UserHow = "GetGuiResources";
    const char* PrivateHow = "GetProcessMemoryInfo";
    std::optional<unsigned long> Handles;
    const char* HandlesHow = "unavailable";
    SIZE_T PrivateUsage = 0;
    bool PrivateKnown = false;
    size_t FrameChangedPixels = 0;
};

TSample Sample(HANDLE process, DWORD processId, const std::wstring& linux, TScreenShot& first, TScreenShot& second)
{
    TSample sample;
    sample.GdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    sample.UserObjects = GetGuiResources(process, GR_USEROBJECTS);
    if (sample.GdiObjects == 0)
        if (const auto live = GdiTableCount(process)) {
            sample.GdiObjects = *live;
            sample.GdiHow = "the GDI table of its PEB";
        }
    if (sample.UserObjects == 0) {
        sample.UserObjects = WindowCount(processId);
        sample.UserHow = "its windows, counted (user objects unavailable)";
    }
    sample.Handles = HandleCount(process, processId, &sample.HandlesHow);
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
        sample.PrivateUsage = memory.PrivateUsage;
        sample.PrivateKnown = true;
    }
    if (sample.PrivateUsage == 0 && !linux.empty())
        if (const auto bytes = LinuxPrivateBytes(linux)) {
            sample.PrivateUsage = *bytes;
            sample.PrivateKnown = true;
            sample.PrivateHow = "Linux smaps_rollup Private_Clean + Private_Dirty";
        }
    first.Take();
    Sleep(200);
    second.Take();
    sample.FrameChangedPixels = second.CountDifferences(first);
    return sample;
}

double CpuSeconds(HANDLE process)
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user))
        return -1;
    auto seconds = [](const FILETIME& time) {
        return double((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

struct TDisplayOff {
    HANDLE Process;
    const void* Setting; // in the program's memory
    int Told = 0;
};
BOOL CALLBACK TellDisplayOff(HWND window, LPARAM state)
{
    auto* off = reinterpret_cast<TDisplayOff*>(state);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    DWORD_PTR result = 0;
    if (owner == GetProcessId(off->Process) && IsWindowVisible(window) &&
        SendMessageTimeoutW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, LPARAM(off->Setting), SMTO_ABORTIFHUNG,
                            2000, &result))
        ++off->Told;
    return TRUE;
}

// What the system sends a window registered for the display's state when the
// display goes off. A message carries no data into another process, so the
// setting is written into the program's memory (freed when it ends); returns
// how many windows were told.
int TellTheDisplayIsOff(HANDLE process)
{
    struct {
        GUID PowerSetting;
        DWORD DataLength;
        DWORD Data; // 0: off
    } setting{ConsoleDisplayState, sizeof(DWORD), 0};
    void* remote = VirtualAllocEx(process, nullptr, sizeof setting, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote || !WriteProcessMemory(process, remote, &setting, sizeof setting, nullptr))
        return 0;
    TDisplayOff off{process, remote};
    EnumWindows(TellDisplayOff, LPARAM(&off));
    return off.Told;
}

BOOL CALLBACK CloseProcessWindow(HWND window, LPARAM processId)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == DWORD(processId) && IsWindowVisible(window))
        PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

std::string Narrow(const std::wstring& text, UINT codePage)
{
    std::string narrow(text.size() * 4, '\0');
    narrow.resize(WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), narrow.data(), int(narrow.size()),
                                      nullptr, nullptr));
    return narrow;
}

void PrintSample(const char* when, const TSample& sample)
{
    std::printf("  %-5s  gdi objects %5lu  user objects %5lu  handles %6s  private %8.1f MiB  frame changes %s "
                "(%zu px in 200 ms)\n",
                when, static_cast<unsigned long>(sample.GdiObjects), static_cast<unsigned long>(sample.UserObjects),
                sample.Handles ? std::to_string(*sample.Handles).c_str() : "n/a",
                sample.PrivateKnown ? double(sample.PrivateUsage) / 1048576.0 : -1.0,
                sample.FrameChangedPixels ? "yes" : "NO", sample.FrameChangedPixels);
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: perf_probe [--drops N] [--settle S] [--measure S] [--soak S] [--display off] [--label NAME] "
                 "PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main()
{
    int count = 0;
    const TLocalMemory<wchar_t**> argumentList(CommandLineToArgvW(GetCommandLineW(), &count));
    wchar_t* const* const arguments = argumentList.Get();
    std::optional<DWORD> drops;
    double settle = 2, measure = 10, soak = 0;
    bool displayOff = false;
    std::string label = "program";
    int next = 1;
    for (; next + 1 < count && arguments[next][0] == L'-' && arguments[next][1] == L'-'; next += 2) {
        const std::wstring option = arguments[next];
        const wchar_t* value = arguments[next + 1];
        if (option == L"--drops")
            drops = DWORD(_wtoi(value));
        else if (option == L"--settle")
            settle = _wtof(value);
        else if (option == L"--measure")
            measure = _wtof(value);
        else if (option == L"--soak")
            soak = _wtof(value);
        else if (option == L"--display" && std::wstring(value) == L"off")
            displayOff = true;
        else if (option == L"--label")
            label = Narrow(value, CP_UTF8);
        else
            return Usage();
    }
    if (next >= count)
        return Usage();
    const std::wstring program = arguments[next];
    std::string commandLine = "\"" + AnsiPath(program) + "\"";
    std::string shownLine = "\"" + Narrow(program, CP_UTF8) + "\"";
    for (int i = next + 1; i < count; ++i) {
        commandLine += " " + Narrow(arguments[i], CP_ACP);
        shownLine += " " + Narrow(arguments[i], CP_UTF8);
    }

    std::unique_ptr<TRegistryValue> storedCount;
    if (drops)
        storedCount =
            std::make_unique<TRegistryValue>(TRegistryValue::Dword(HKEY_CURRENT_USER, SettingsKey, CountValue, *drops));

    TScreenShot desktop, shot, other;
    desktop.Take();
    const std::vector<uint32_t> desktopPoints = desktop.Points();

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    const std::string application = AnsiPath(program);
    const double started = Now();
    if (!CreateProcessA(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &information)) {
        std::fprintf(stderr, "perf_probe: cannot start %s (error %lu)\n", commandLine.c_str(), GetLastError());
        return 1;
    }
    const TProcessHandles process(information);
    double firstFrame = -1;
    while (Now() - started < 30) {
        shot.Take();
        if (ShowsAFrame(desktopPoints, shot.Points())) {
            firstFrame = Now() - started;
            break;
        }
        if (WaitForSingleObject(process.Process.Get(), 5) != WAIT_TIMEOUT)
            break;
    }
    int status = 0;
    if (firstFrame < 0) {
        std::fprintf(stderr, "perf_probe: %s showed no frame\n", label.c_str());
        status = 1;
    }

    Sleep(DWORD(settle * 1000));
    if (displayOff) {
        if (TellTheDisplayIsOff(process.Process.Get()) == 0) {
            std::fprintf(stderr, "perf_probe: no window of %s heard that the display is off\n", label.c_str());
            status = 1;
        }
        Sleep(500);
    }
    const std::wstring linux = LinuxProcessOf(Narrow(program.substr(program.find_last_of(L"\\/") + 1), CP_UTF8));
    const TSample atStart = Sample(process.Process.Get(), process.ProcessId, linux, shot, other);
    // Wine gives zero times for another process: then Linux's are used.
    const bool fromLinux = !linux.empty();
    auto cpu = [&] { return fromLinux ? LinuxCpuSeconds(linux) : CpuSeconds(process.Process.Get()); };
    const std::wstring xServer = LinuxHelperOf("Xvfb");
    const std::wstring wineServer = LinuxHelperOf("wineserver");
    auto helperCpu = [](const std::wstring& folder) { return folder.empty() ? 0.0 : LinuxCpuSeconds(folder); };
    const double xBefore = helperCpu(xServer), serverBefore = helperCpu(wineServer);
    const double cpuBefore = cpu();
    const double windowStart = Now();
    Sleep(DWORD(measure * 1000));
    const double cpuAfter = cpu();
    const double xAfter = helperCpu(xServer), serverAfter = helperCpu(wineServer);
    const double windowLength = Now() - windowStart;
    const double cpuPerSecond = (cpuAfter - cpuBefore) / windowLength;
    const double xPerSecond = xServer.empty() ? -1 : (xAfter - xBefore) / windowLength;
    const double serverPerSecond = wineServer.empty() ? -1 : (serverAfter - serverBefore) / windowLength;

    std::optional<TSample> atEnd;
    if (soak > 0) {
        const double soakEnd = Now() + soak;
        while (Now() < soakEnd && WaitForSingleObject(process.Process.Get(), 1000) == WAIT_TIMEOUT) {
        }
        atEnd = Sample(process.Process.Get(), process.ProcessId, linux, shot, other);
    }
    const bool stillRunning = WaitForSingleObject(process.Process.Get(), 0) == WAIT_TIMEOUT;

    std::printf("%s: %s\n", label.c_str(), shownLine.c_str());
    std::printf("  first frame on the screen  %8.1f ms\n", firstFrame * 1000);
    if (displayOff)
        std::printf("  measured with the display off, as the system told the program\n");
    std::printf("  CPU per second             %8.1f ms  (over %.1f s; %s)\n", cpuPerSecond * 1000, windowLength,
                fromLinux ? "Linux schedstat of all its threads" : "GetProcessTimes");
    std::printf("  and in the same window: X server %.1f ms, wineserver %.1f ms per second (-1: not found)\n",
                xPerSecond * 1000, serverPerSecond * 1000);
    std::printf("  sources: handles %s; GDI objects %s; user objects %s; private memory %s\n", atStart.HandlesHow,
                atStart.GdiHow, atStart.UserHow, atStart.PrivateHow);
    PrintSample("start", atStart);
    if (atEnd)
        PrintSample("end", *atEnd);
    std::printf("  still running at the end: %s\n", stillRunning ? "yes" : "NO");

    auto number = [](const std::optional<unsigned long>& value) { return value ? long(*value) : -1L; };
    std::printf("RESULT label=%s first_frame_ms=%.1f cpu_ms_per_s=%.2f x_ms_per_s=%.2f wineserver_ms_per_s=%.2f "
                "gdi_start=%lu user_start=%lu "
                "handles_start=%ld private_start=%zu changes_start=%zu",
                label.c_str(), firstFrame * 1000, cpuPerSecond * 1000, xPerSecond * 1000, serverPerSecond * 1000,
                static_cast<unsigned long>(atStart.GdiObjects), static_cast<unsigned long>(atStart.UserObjects),
                number(atStart.Handles), size_t(atStart.PrivateUsage), atStart.FrameChangedPixels);
    if (atEnd)
        std::printf(" gdi_end=%lu user_end=%lu handles_end=%ld private_end=%zu changes_end=%zu",
                    static_cast<unsigned long>(atEnd->GdiObjects), static_cast<unsigned long>(atEnd->UserObjects),
                    number(atEnd->Handles), size_t(atEnd->PrivateUsage), atEnd->FrameChangedPixels);
    std::printf(" running_end=%d\n", stillRunning ? 1 : 0);
    std::fflush(stdout);

    // A polite end first, as a person's input would; then a hard one.
    if (stillRunning) {
        EnumWindows(CloseProcessWindow, LPARAM(process.ProcessId));
        if (WaitForSingleObject(process.Process.Get(), 3000) == WAIT_TIMEOUT) {
            TerminateProcess(process.Process.Get(), 99);
            WaitForSingleObject(process.Process.Get(), 5000);
        }
    }
    return status;
}
