// A full-screen run on several monitors, in one process with the monitors the
// test gives it: the window over the virtual screen (one left of the primary
// too), each monitor's picture, the mouse compared in screen pixels, and a
// change of the monitors covered anew.
#include <gtest/gtest.h>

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

} // namespace
