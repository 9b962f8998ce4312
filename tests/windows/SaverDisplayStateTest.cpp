// A full-screen run rests while the display is off: no tick runs and nothing
// is drawn; once the display is back (or dimmed) the frame shows at once and
// the ticks go on. A key still ends the run. A preview never asks for the
// display's state.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "GiveUp.h"
#include "ImportPatch.h"
#include "SaverFormFixture.h"

namespace {

using namespace std::chrono_literals;

constexpr DWORD DisplayOff = 0, DisplayOn = 1, DisplayDimmed = 2;

// What the system sends a registered window when the setting changes.
void SendDisplayState(HWND window, const GUID& setting, DWORD state)
{
    std::vector<BYTE> message(sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD));
    auto* header = reinterpret_cast<POWERBROADCAST_SETTING*>(message.data());
    header->PowerSetting = setting;
    header->DataLength = sizeof(DWORD);
    std::memcpy(header->Data, &state, sizeof state);
    SendMessageW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(header));
}

// Lets the message loop run, ticks and all, for a while.
void RunLoopFor(std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        Application->ProcessMessages();
        std::this_thread::sleep_for(10ms);
    }
}

// Runs the loop until done holds; fails if it does not within the give-up.
testing::AssertionResult RunUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + GiveUp;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return testing::AssertionFailure() << "not so " << AfterGiveUp();
        Application->ProcessMessages();
        std::this_thread::sleep_for(1ms);
    }
    return testing::AssertionSuccess();
}

bool SameDrop(const TDrop& a, const TDrop& b)
{
    return a.X == b.X && a.Y == b.Y && a.Speed == b.Speed && a.Frame == b.Frame;
}

struct TSettingCase {
    const char* Name;
    GUID Setting;
    DWORD BackOn; // on, or dimmed
};

void PrintTo(const TSettingCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DisplayState : public SaverFormTest, public testing::WithParamInterface<TSettingCase> {
protected:
    void StartFullScreen()
    {
        SaverMode = smSaver;
        Application->CreateForm(Form1);
        Application->MainForm()->Show();
        RunLoopFor(300ms); // a few ticks
    }
};

TEST_P(DisplayState, OffRunsNoTickAndOnShowsTheFrameAndGoesOn)
{
    StartFullScreen();
    HWND window = Form1->Handle();
    SendDisplayState(window, GetParam().Setting, DisplayOff);
    const TDrop before = Form1->Drop(0, 0);
    const std::vector<TPixel> frame = Pixels(*Form1->Buffer());
    RunLoopFor(1s); // ten ticks due, and none may come: a busy machine only lets fewer be due
    EXPECT_TRUE(SameDrop(Form1->Drop(0, 0), before)) << "a drop moved while the display was off";
    EXPECT_EQ(Pixels(*Form1->Buffer()), frame) << "the frame changed while the display was off";

    // The frame comes back before any tick; then the drops move on.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    SendDisplayState(window, GetParam().Setting, GetParam().BackOn);
    EXPECT_TRUE(SameDrop(Form1->Drop(0, 0), before));
    const TWindowDC dc(window);
    const TConstPixelView shown = Form1->Buffer()->View();
    for (const POINT p : {POINT{0, 0}, POINT{100, 100}, POINT{500, 300}}) {
        const TPixel expected = shown.Row(p.y)[p.x];
        EXPECT_EQ(GetPixel(dc.Get(), p.x, p.y), RGB(expected >> 16 & 0xFF, expected >> 8 & 0xFF, expected & 0xFF))
            << p.x << "," << p.y << " once the display is back";
    }
    EXPECT_TRUE(RunUntil([&] { return !SameDrop(Form1->Drop(0, 0), before); }))
        << "no tick after the display came back";
}

TEST_P(DisplayState, AKeyWhileTheDisplayIsOffEndsTheRun)
{
    StartFullScreen();
    SendDisplayState(Form1->Handle(), GetParam().Setting, DisplayOff);
    SendMessageW(Form1->Handle(), WM_KEYDOWN, 'A', 0);
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
}

// Paints of the whole window, counted through the program's import.
SIZE wholeWindow{};
int wholePaints = 0;
void* originalSetDIBitsToDevice = nullptr;
int WINAPI CountingSetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                                     UINT firstLine, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (LONG(width) == wholeWindow.cx && LONG(height) == wholeWindow.cy)
        ++wholePaints;
    return reinterpret_cast<decltype(&SetDIBitsToDevice)>(originalSetDIBitsToDevice)(
        dc, x, y, width, height, sourceX, sourceY, firstLine, lines, bits, info, usage);
}

// A flood of changes, posted as a program that wants the run to stall would
// post them: the window is painted whole no more than once between ticks
// (counted: how long the paints take tells nothing on a busy machine), so the
// frame moves on after the last one, and a key amid them ends the run.
class DisplayStateFlood : public DisplayState {
protected:
    struct TSetting {
        POWERBROADCAST_SETTING Header;
        DWORD More; // Data holds one byte of the four
    };
    static TSetting Setting(DWORD state)
    {
        TSetting setting{};
        setting.Header.PowerSetting = ConsoleDisplayState;
        setting.Header.DataLength = sizeof(DWORD);
        std::memcpy(setting.Header.Data, &state, sizeof state);
        return setting;
    }
    void PostChanges(int pairs)
    {
        for (int i = 0; i < pairs; ++i) {
            PostMessageW(Form1->Handle(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&Off));
            PostMessageW(Form1->Handle(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&On));
        }
    }
    const TSetting Off = Setting(DisplayOff), On = Setting(DisplayOn);
};

TEST_F(DisplayStateFlood, TheFrameMovesOnAfterTenThousandChangesPaintedWholeOnce)
{
    StartFullScreen();
    RECT client{};
    GetClientRect(Form1->Handle(), &client);
    wholeWindow = {client.right, client.bottom};
    wholePaints = 0;
    TImportPatch patch("gdi32.dll", "SetDIBitsToDevice", reinterpret_cast<void*>(&CountingSetDIBitsToDevice));
    originalSetDIBitsToDevice = patch.Original();
    PostChanges(5000);
    const TDrop before = Form1->Drop(0, 0);
    // No tick comes amid the posted changes: the first one after them ends the count.
    EXPECT_TRUE(RunUntil([&] { return !SameDrop(Form1->Drop(0, 0), before); }))
        << "the drops did not move again after the flood";
    EXPECT_EQ(wholePaints, 1) << "paints of the whole window for 10000 changes, up to the next tick";
}

TEST_F(DisplayStateFlood, AKeyAmidTheChangesEndsTheRun)
{
    StartFullScreen();
    PostChanges(2500);
    PostMessageW(Form1->Handle(), WM_KEYDOWN, 'A', 0);
    PostChanges(2500);
    EXPECT_TRUE(RunUntil([] { return Application->Terminated(); })) << "the key did not end the run";
}

INSTANTIATE_TEST_SUITE_P(Settings, DisplayState,
                         testing::Values(TSettingCase{"ConsoleDisplayState_BackOn", ConsoleDisplayState, DisplayOn},
                                         TSettingCase{"ConsoleDisplayState_BackDimmed", ConsoleDisplayState,
                                                      DisplayDimmed},
                                         TSettingCase{"MonitorPowerOn_BackOn", MonitorPowerOn, DisplayOn}),
                         [](const testing::TestParamInfo<TSettingCase>& info) { return info.param.Name; });

int registrations = 0;
void* originalRegister = nullptr;
HPOWERNOTIFY WINAPI CountingRegister(HANDLE recipient, LPCGUID setting, DWORD flags)
{
    ++registrations;
    return reinterpret_cast<decltype(&RegisterPowerSettingNotification)>(originalRegister)(recipient, setting, flags);
}

class DisplayStateRegistration : public SaverFormTest, public testing::WithParamInterface<bool> {};

TEST_P(DisplayStateRegistration, OnlyAFullScreenRunRegisters)
{
    const bool fullScreen = GetParam();
    TImportPatch patch("user32.dll", "RegisterPowerSettingNotification", reinterpret_cast<void*>(&CountingRegister));
    originalRegister = patch.Original();
    registrations = 0;
    if (fullScreen) {
        SaverMode = smSaver;
        Application->CreateForm(Form1);
    } else {
        StartPreview(152, 112);
    }
    EXPECT_EQ(registrations, fullScreen ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, DisplayStateRegistration, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "FullScreen" : "Preview";
                         });

} // namespace
