// The drops in one process: a tick changes the frame only inside the cells of
// the active drops, the window shows exactly the full composition after many
// ticks and after an exposure, and a preview neither closes on input nor
// refuses a close.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FullComposition.h"
#include "PlacedBackground.h"
#include "SaverFormFixture.h"
#include "TestHandles.h"

namespace {

using AnimationTest = SaverFormTest;

// What the window shows in its client area, read back through a DIB.
std::vector<TPixel> WindowPixels(HWND window, int width, int height)
{
    std::vector<TPixel> pixels(size_t(width) * size_t(height));
    const BITMAPINFO info = TopDownBitmapInfo(width, height);
    void* bits = nullptr;
    const TBitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const TWindowDC screen(window);
    const TMemoryDC memory(CreateCompatibleDC(screen.Get()));
    if (!bitmap || !memory)
        return {};
    {
        const TSelectObject selected(memory.Get(), bitmap.Get());
        BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), 0, 0, SRCCOPY);
    }
    GdiFlush();
    std::memcpy(pixels.data(), bits, pixels.size() * sizeof(TPixel));
    for (TPixel& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// The frame from scratch, with the slots as they stood before the tick.
std::vector<TPixel> FullComposition(const TForm1& form, const std::array<TDrop, MaxDrops>& slots)
{
    const TConstPixelView strip = form.Kind(0).Strip->View();
    const std::vector<TPixel> background = BackgroundPixels(form.Background());
    const int width = form.Background().Width();
    return FullComposition(TConstPixelView(background.data(), width, form.Background().Height(), width), strip,
                           strip.Row(0)[0], slots, ActiveDrops(form.Kind(0).Count, form.Width(), form.Height()));
}

// Empty when the pictures are the same; else how many pixels differ and the first one.
std::string Differences(const std::vector<TPixel>& shown, const std::vector<TPixel>& expected, int width)
{
    if (shown.size() != expected.size())
        return "sizes " + std::to_string(shown.size()) + " and " + std::to_string(expected.size());
    size_t count = 0, first = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != expected[i] && count++ == 0)
            first = i;
    if (count == 0)
        return "";
    char text[160];
    snprintf(text, sizeof text, "%zu pixels differ, the first at %d,%d: %06X where %06X belongs", count,
             int(first % size_t(width)), int(first / size_t(width)), shown[first], expected[first]);
    return text;
}

class FramesOnTheWindow : public SaverFormTest, public testing::WithParamInterface<bool> {};

TEST_P(FramesOnTheWindow, TheWindowShowsTheFullCompositionAfterManyTicksAndAfterAnExposure)
{
    const bool fullScreen = GetParam();
    if (fullScreen) {
        SaverMode = smSaver;
        Application->CreateForm(Form1);
    } else {
        StartPreview(320, 240);
    }
    Application->MainForm()->Show();
    HWND window = Form1->Handle();
    // Painted, with no message loop that could let the timer tick first.
    UpdateWindow(window);
    const int width = Form1->Width(), height = Form1->Height();
    ASSERT_EQ(Differences(WindowPixels(window, width, height), BackgroundPixels(Form1->Background()), width), "")
        << "the first frame";

    std::vector<TPixel> expected;
    for (int tick = 0; tick < 80; ++tick) {
        std::array<TDrop, MaxDrops> slots;
        for (int s = 0; s < MaxDrops; ++s)
            slots[size_t(s)] = Form1->Drop(0, s);
        Form1->Timer1Timer(nullptr);
        expected = FullComposition(*Form1, slots);
        ASSERT_EQ(Differences(Pixels(*Form1->Buffer()), expected, width), "") << "the frame after tick " << tick;
        if (tick % 20 == 19) {
            ASSERT_EQ(Differences(WindowPixels(window, width, height), expected, width), "")
                << "the window after tick " << tick;
        }
    }

    // Another window over part of it, gone again; then the host repainting all.
    {
        const TWindowHandle cover(CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10,
                                                  width / 2, height / 2, window, nullptr, nullptr, nullptr));
        UpdateWindow(cover.Get());
        Application->ProcessMessages();
    }
    Application->ProcessMessages();
    // The timer may have ticked meanwhile: the frame is the composition, as checked above.
    EXPECT_EQ(Differences(WindowPixels(window, width, height), Pixels(*Form1->Buffer()), width), "")
        << "after a window covered part of it";
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(Differences(WindowPixels(window, width, height), Pixels(*Form1->Buffer()), width), "")
        << "after the whole window was repainted";
}

INSTANTIATE_TEST_SUITE_P(Forms, FramesOnTheWindow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "FullScreen" : "Preview";
                         });

TEST_F(AnimationTest, ATickChangesTheFrameOnlyInsideTheActiveDropsCells)
{
    StartPreview(320, 240);
    ASSERT_EQ(Form1->Kind(0).Count, 1); // a preview shows one drop
    for (int tick = 0; tick < 12; ++tick) {
        const TDrop drop = Form1->Drop(0, 0);
        Form1->Timer1Timer(nullptr);
        const TConstPixelView frame = Form1->Buffer()->View();
        const std::vector<TPixel> pixels = BackgroundPixels(Form1->Background());
        const TConstPixelView background(pixels.data(), 320, 240, 320);
        int changed = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                if (frame.Row(y)[x] != background.Row(y)[x]) {
                    ++changed;
                    ASSERT_TRUE(x >= drop.X && x < drop.X + 64 && y >= drop.Y && y < drop.Y + 64)
                        << "tick " << tick << " changed " << x << "," << y << " outside the drop's cell";
                }
        // The first frame has 96 pixels; later ones more, unless the drop is off the window.
        if (drop.X >= 0 && drop.Y >= 0 && drop.X + 64 <= 320 && drop.Y + 64 <= 240) {
            EXPECT_GE(changed, 96) << "tick " << tick;
        }
        // Slots beyond the active count never move.
        EXPECT_EQ(Form1->Drop(0, 1).Frame, 0);
    }
}

TEST_F(AnimationTest, APreviewIgnoresInputAndAlwaysGrantsAClose)
{
    StartPreview(152, 112);
    Application->MainForm()->Show();
    Form1->Timer1Timer(nullptr); // the picture covers the window
    HWND window = Form1->Handle();
    SendMessageW(window, WM_KEYDOWN, 'A', 0);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(40, 30));
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE);
}

} // namespace
