// A full-screen run on several monitors, in one process with the monitors the
// test gives it: the window over the virtual screen (one left of the primary
// too), each monitor's picture, the mouse compared in screen pixels, and a
// change of the monitors covered anew, once however many changes come.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "SaverFormFixture.h"
#include "PlacedBackground.h"
#include "ScreenPatch.h"
#include "scene/MonitorLayout.h"

namespace {

using SaverMonitors = SaverFormTest;

RECT WindowRect(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
}

bool SameRect(const RECT& a, const TPixelRect& b)
{
    return a.left == b.Left && a.top == b.Top && a.right == b.Right && a.bottom == b.Bottom;
}

// The background as the monitors' layout gives it, from the module's picture.
std::vector<TPixel> ExpectedBackground(const std::vector<TPixelRect>& monitors)
{
    TBitmap picture;
    picture.LoadFromResourceName(HInstance, "BACKGROUND");
    const TPixelRect screen = VirtualScreen(monitors);
    std::vector<TPixel> pixels(size_t(screen.Width()) * size_t(screen.Height()));
    PlaceBackground(picture.View(), monitors, screen.Left, screen.Top,
                    TPixelView{pixels.data(), screen.Width(), screen.Height(), screen.Width()});
    return pixels;
}

// A mouse event at a screen pixel, in the image's coordinates; true when the run ended.
bool MoveEnds(POINT screen)
{
    POINT client = screen;
    ScreenToClient(Form1->Handle(), &client);
    Form1->Image1MouseMove(nullptr, TShiftState(), client.x - Form1->Image1->Left(), client.y - Form1->Image1->Top());
    Application->ProcessMessages();
    return Application->Terminated();
}

TEST_F(SaverMonitors, AMonitorPluggedInLeftOfThePrimaryIsCoveredAndTheMouseIsComparedInScreenPixels)
{
    const std::vector<TPixelRect> one = {{0, 0, 1024, 768}};
    TScreenPatch screen(one);
    SaverMode = smSaver;
    Application->CreateForm(Form1);
    Application->MainForm()->Show();
    Application->ProcessMessages();
    ASSERT_TRUE(SameRect(WindowRect(Form1->Handle()), one.front()));
    EXPECT_EQ(BackgroundPixels(Form1->Background()), ExpectedBackground(one));

    const std::vector<TPixelRect> two = {{0, 0, 1024, 768}, {-800, 100, 0, 700}};
    screen.SetMonitors(two);
    SendMessageW(Form1->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    Application->ProcessMessages();
    const TPixelRect virtualScreen{-800, 0, 1024, 768};
    EXPECT_TRUE(SameRect(WindowRect(Form1->Handle()), virtualScreen));
    ASSERT_EQ(Form1->Buffer()->Width(), 1824);
    ASSERT_EQ(Form1->Buffer()->Height(), 768);
    EXPECT_EQ(BackgroundPixels(Form1->Background()), ExpectedBackground(two));
    for (int tick = 0; tick < 30; ++tick)
        Form1->Timer1Timer(nullptr);
    for (int s = 0; s < MaxDrops; ++s)
        EXPECT_LT(Form1->Drop(0, s).X, 1824) << "slot " << s << " was seeded for the new width";

    // The run recorded where the cursor rests; an event there does not end it,
    // one pixel off does.
    POINT rest;
    GetCursorPos(&rest);
    EXPECT_FALSE(MoveEnds(rest));
    EXPECT_TRUE(MoveEnds(POINT{rest.x + 1, rest.y}));
}

TEST_F(SaverMonitors, AMonitorUnpluggedLeavesThePrimaryMaximizedAsEver)
{
    TScreenPatch screen({{0, 0, 1024, 768}, {1024, 0, 1824, 600}});
    SaverMode = smSaver;
    Application->CreateForm(Form1);
    Application->MainForm()->Show();
    Application->ProcessMessages();
    ASSERT_TRUE(SameRect(WindowRect(Form1->Handle()), TPixelRect{0, 0, 1824, 768}));

    screen.SetMonitors({{0, 0, 1024, 768}});
    SendMessageW(Form1->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    Application->ProcessMessages();
    EXPECT_TRUE(SameRect(WindowRect(Form1->Handle()), TPixelRect{0, 0, 1024, 768}));
    EXPECT_EQ(Form1->Buffer()->Width(), 1024);
    EXPECT_EQ(BackgroundPixels(Form1->Background()), ExpectedBackground({{0, 0, 1024, 768}}));
}

// Runs the message loop, ticks and all, until done holds, for a minute at most.
bool RunUntilWithinAMinute(const std::function<bool()>& done)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60))
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A flood of display changes, posted as a program that wants the run to
// stall would post them. Each would cover the monitors anew and build a
// whole frame; the run does that once for all of them, after the last, so a
// key behind them ends the run at once. (The time it takes is printed; the
// test fails only past the give-up.)
class SaverDisplayChangeFlood : public SaverMonitors {
protected:
    static constexpr int Changes = 1000;
    void StartFullScreen()
    {
        SaverMode = smSaver;
        Application->CreateForm(Form1);
        Application->MainForm()->Show();
        Application->ProcessMessages();
    }
    static void PostChanges()
    {
        for (int i = 0; i < Changes; ++i)
            PostMessageW(Form1->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1824, 768));
    }
    const std::vector<TPixelRect> One = {{0, 0, 1024, 768}};
    const std::vector<TPixelRect> Two = {{0, 0, 1024, 768}, {1024, 0, 1824, 600}};
};

TEST_F(SaverDisplayChangeFlood, CoversTheLastLayoutOnce)
{
    TScreenPatch screen(One);
    StartFullScreen();
    screen.SetMonitors(Two);
    const int before = screen.Enumerations();
    PostChanges();
    const TPixelRect virtualScreen{0, 0, 1824, 768};
    ASSERT_TRUE(RunUntilWithinAMinute([&] {
        return SameRect(WindowRect(Form1->Handle()), virtualScreen) && Form1->Buffer()->Width() == 1824;
    })) << "the window did not cover both monitors within 60 s of the changes";
    EXPECT_EQ(Form1->Buffer()->Height(), 768);
    EXPECT_EQ(BackgroundPixels(Form1->Background()), ExpectedBackground(Two));
    EXPECT_EQ(screen.Enumerations() - before, 1) << "the monitors were covered anew more than once";
}

TEST_F(SaverDisplayChangeFlood, AKeyBehindTheChangesEndsTheRunAtOnce)
{
    TScreenPatch screen(One);
    StartFullScreen();
    screen.SetMonitors(Two);
    const int before = screen.Enumerations();
    PostChanges();
    PostMessageW(Form1->Handle(), WM_KEYDOWN, 'A', 0);
    const auto key = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunUntilWithinAMinute([] { return Application->Terminated(); }))
        << "the key did not end the run within 60 s";
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - key;
    const int covered = screen.Enumerations() - before;
    std::printf("%d display changes, then a key: the run ended %.3f s after the key, having covered the monitors "
                "anew %d times\n",
                Changes, took.count(), covered);
    EXPECT_LE(covered, 1);
}

} // namespace
