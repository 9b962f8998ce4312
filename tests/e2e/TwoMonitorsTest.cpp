// A full-screen run on two monitors side by side, in the two-monitor session
// (cmake/WineTests.cmake): 1024 x 768 primary at the origin, 800 x 600 right
// of it with the tops aligned. The window covers both, each shows the whole
// picture scaled to it, black lies where no monitor is, and input on the
// right monitor ends the run as on the primary one.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "Harness.h"
#include "Input.h"
#include "Screen.h"
#include "program/Product.h"
#include "scene/Drops.h"

namespace {

const wchar_t SettingsKey[] = L"" PORTENA_SETTINGS_KEY;
const wchar_t DesktopKey[] = L".Default\\Control Panel\\Desktop";

constexpr RECT LeftMonitor{0, 0, 1024, 768};
constexpr RECT RightMonitor{1024, 0, 1824, 600};
constexpr RECT NoMonitor{1024, 600, 1824, 768}; // below the right monitor
constexpr RECT Everything{0, 0, 1824, 768};
const char SessionMonitors[] = "0,0-1024,768 primary, 1024,0-1824,600";
// Where the cursor rests when a run starts: on the right monitor.
constexpr POINT Rest{1400, 300};
// A drop's picture covers at most this many pixels.
constexpr size_t DropPixels = 1976;

std::string Describe(const RECT& r)
{
    std::ostringstream text;
    text << r.left << ',' << r.top << '-' << r.right << ',' << r.bottom;
    return text.str();
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    std::string& text = *reinterpret_cast<std::string*>(found);
    text += (text.empty() ? "" : ", ") + Describe(info.rcMonitor);
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        text += " primary";
    return TRUE;
}

// The monitors as a Win32 program sees them, such as "0,0-1024,768 primary, 1024,0-1824,600".
std::string Monitors()
{
    std::string text;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&text));
    return text;
}

TEST(TwoMonitorSession, ProgramsSeeTwoMonitorsSideBySide)
{
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(Monitors(), SessionMonitors);
    const RECT virtualScreen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                             GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                             GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    EXPECT_EQ(Describe(virtualScreen), Describe(Everything));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

// How many pixels of a part of the screen differ from what should be there.
size_t Mismatches(const std::vector<TPixel>& screen, const RECT& part,
                  const std::function<TPixel(int x, int y)>& expected)
{
    size_t count = 0;
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            count += screen[size_t(y) * Everything.right + x] != expected(x, y);
    return count;
}

// The picture scaled to a monitor by the nearest-pixel rule, at the monitor's place.
std::function<TPixel(int, int)> ScaledTo(const TDecodedPicture& picture, const RECT& monitor)
{
    return [&picture, monitor](int x, int y) {
        const int sourceX = NearestSource(x - monitor.left, monitor.right - monitor.left, picture.Width);
        const int sourceY = NearestSource(y - monitor.top, monitor.bottom - monitor.top, picture.Height);
        return picture.Pixels[size_t(sourceY) * picture.Width + sourceX];
    };
}

// The saver started full-screen, the cursor resting on the right monitor;
// started once it is in front, where input reaches it, and its picture is on
// both monitors.
class TwoMonitorRun : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Monitors(), SessionMonitors) << "not the two-monitor session"; }

    // drops: the stored count, or the default without one.
    void Start(std::optional<DWORD> drops = std::nullopt)
    {
        if (drops)
            FCount.emplace(TRegistryValue::Dword(HKEY_CURRENT_USER, SettingsKey, L"SWEAT", *drops));
        SetCursorPos(Rest.x, Rest.y);
        if (!WaitUntil([] {
                POINT at{};
                return GetCursorPos(&at) && at.x == Rest.x && at.y == Rest.y;
            }))
            throw std::runtime_error("the cursor was not at its place " + AfterGiveUp());
        FProcess = std::make_unique<TSaverProcess>(Saver(), Quoted(Saver()) + " /s");
        const auto window = FProcess->WaitForWindow(L"TForm1");
        if (!window)
            throw std::runtime_error("no saver window " + AfterGiveUp());
        Window = *window;
        std::string report;
        if (!WaitUntil([&] { return GetForegroundWindow() == Window.Handle && Shows(MaxDrops, report); }))
            throw std::runtime_error("the run was not in front with its picture on the screen " + AfterGiveUp() + ": " +
                                     report);
    }

    // Whether each monitor shows the picture scaled to it, and black lies
    // where none is, but for what that many drops hide; report says how far.
    bool Shows(int drops, std::string& report) const
    {
        const struct {
            const char* Name;
            RECT Part;
            std::function<TPixel(int, int)> Expected;
        } parts[] = {{"the left monitor", LeftMonitor, ScaledTo(FPicture, LeftMonitor)},
                     {"the right monitor", RightMonitor, ScaledTo(FPicture, RightMonitor)},
                     {"below the right monitor", NoMonitor, [](int, int) { return PixelFromRgb(0, 0, 0); }}};
        const std::vector<TPixel> screen = ScreenPixels(Everything);
        bool all = true;
        report.clear();
        for (const auto& part : parts) {
            const size_t wrong = Mismatches(screen, part.Part, part.Expected);
            all = all && wrong <= size_t(drops) * DropPixels;
            report += std::string(part.Name) + ": " + std::to_string(wrong) + " pixels wrong; ";
        }
        return all;
    }

    TSaverProcess& Process() { return *FProcess; }
    // Waits until the run has taken every message posted to it so far, and
    // what taking them posted in turn (ScreenAfterChanges); false if it ended.
    bool CaughtUp() { return ScreenAfterChanges(*FProcess, Everything, ScreenPixels(Everything), 2).has_value(); }
    TWindowInfo Window;

private:
    const TDecodedPicture FPicture = SaverBackground();
    std::optional<TRegistryValue> FCount;
    std::unique_ptr<TSaverProcess> FProcess;
};

TEST_F(TwoMonitorRun, TheWindowCoversBothMonitors)
{
    Start();
    EXPECT_EQ(Describe(Window.WindowRect), Describe(Everything));
    EXPECT_TRUE(Window.ExStyle & WS_EX_TOPMOST);
    Press(VK_SPACE);
    EXPECT_EQ(Process().WaitForExit(), 0u);
}

TEST_F(TwoMonitorRun, EachMonitorShowsThePictureScaledToItAndBlackLiesWhereNoneIs)
{
    Start(1); // one drop hides at most DropPixels of the picture
    std::string report;
    EXPECT_TRUE(WaitUntil([&] { return Shows(1, report); })) << AfterGiveUp() << ": " << report;
    Press(VK_SPACE);
    EXPECT_EQ(Process().WaitForExit(), 0u);
}

TEST_F(TwoMonitorRun, DropsMoveOnBothMonitors)
{
    Start(32);
    std::vector<TPixel> last = ScreenPixels(Everything);
    bool leftChanged = false, rightChanged = false;
    const auto changed = [](const std::vector<TPixel>& a, const std::vector<TPixel>& b, const RECT& part) {
        return Mismatches(a, part, [&b](int x, int y) { return b[size_t(y) * Everything.right + x]; }) > 0;
    };
    WaitUntil([&] {
        PumpMessagesFor(200ms);
        const std::vector<TPixel> now = ScreenPixels(Everything);
        leftChanged = leftChanged || changed(now, last, LeftMonitor);
        rightChanged = rightChanged || changed(now, last, RightMonitor);
        last = now;
        return leftChanged && rightChanged;
    });
    EXPECT_TRUE(leftChanged) << "nothing moved on the left monitor " << AfterGiveUp();
    EXPECT_TRUE(rightChanged) << "nothing moved on the right monitor " << AfterGiveUp();
    Press(VK_SPACE);
    EXPECT_EQ(Process().WaitForExit(), 0u);
}

struct TInputCase {
    const char* Name;
    std::function<void()> Give;
};
void PrintTo(const TInputCase& c, std::ostream* out)
{
    *out << c.Name;
}

class EndsOnTheRightMonitor : public TwoMonitorRun, public testing::WithParamInterface<TInputCase> {};

TEST_P(EndsOnTheRightMonitor, InputEndsTheRunWithZero)
{
    Start();
    GetParam().Give();
    EXPECT_EQ(Process().WaitForExit(), 0u) << GetParam().Name;
}

INSTANTIATE_TEST_SUITE_P(
    Input, EndsOnTheRightMonitor,
    testing::Values(TInputCase{"a key", [] { Press('A'); }},
                    TInputCase{"a click", [] { PressMouseButton(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }},
                    TInputCase{"one pixel right", [] { SetCursorPos(Rest.x + 1, Rest.y); }},
                    TInputCase{"one pixel up", [] { SetCursorPos(Rest.x, Rest.y - 1); }}),
    [](const testing::TestParamInfo<TInputCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(TwoMonitorRun, AMouseEventAtTheRecordedPositionDoesNotEndIt)
{
    Start();
    SetCursorPos(Rest.x, Rest.y); // where it already is
    POINT client = Rest;
    ScreenToClient(Window.Handle, &client);
    PostMessageW(Window.Handle, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    EXPECT_TRUE(CaughtUp()) << "the drops stopped, or the run ended " << AfterGiveUp();
    EXPECT_TRUE(Process().Running());
    PostMessageW(Window.Handle, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y + 1));
    EXPECT_EQ(Process().WaitForExit(), 0u);
}

int Verifications(const TMarkerFile& marker)
{
    int count = 0;
    for (const std::string& line : marker.Lines())
        count += line.rfind("VerifyScreenSavePwd", 0) == 0;
    return count;
}

TEST_F(TwoMonitorRun, WithThePasswordFlagAMoveOnTheRightMonitorAsksTheVerifier)
{
    TSystemFileSwap verifier(ArtifactPath(L"PORTENA_TEST_PASSWORD_CPL"), L"password.cpl");
    const auto flag = TRegistryValue::Dword(HKEY_USERS, DesktopKey, L"ScreenSaveUsePassword", 1);
    TMarkerFile marker;
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", L"01"); // refuse, then grant
    Start();
    SetCursorPos(Rest.x + 5, Rest.y);
    ASSERT_TRUE(WaitUntil([&] { return Verifications(marker) == 1; })) << "no verification " << AfterGiveUp();
    EXPECT_TRUE(CaughtUp()) << "the drops stopped, or the run ended " << AfterGiveUp();
    EXPECT_TRUE(Process().Running()) << "a refused verification ended the run";
    EXPECT_EQ(marker.Lines().back(),
              "VerifyScreenSavePwd " + std::to_string(reinterpret_cast<uintptr_t>(Window.Handle)) + " 0");
    SetCursorPos(Rest.x + 40, Rest.y + 40);
    EXPECT_EQ(Process().WaitForExit(), 0u);
    EXPECT_EQ(Verifications(marker), 2);
    SetEnvironmentVariableW(L"PORTENA_TEST_VERIFY", nullptr);
}

} // namespace
