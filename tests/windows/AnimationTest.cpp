// The drops in one process: a tick changes the frame only inside the cells of
// the active drops, and a preview neither closes on input nor refuses a close.
#include <gtest/gtest.h>

#include "SaverFormFixture.h"

namespace {

using AnimationTest = SaverFormTest;

TEST_F(AnimationTest, ATickChangesTheFrameOnlyInsideTheActiveDropsCells)
{
    StartPreview(320, 240);
    ASSERT_EQ(Form1->Kind(0).Count, 1); // a preview shows one drop
    for (int tick = 0; tick < 12; ++tick) {
        const TDrop drop = Form1->Drop(0, 0);
        Form1->Timer1Timer(nullptr);
        const TConstPixelView frame = Form1->Buffer()->View();
        const TConstPixelView background = Form1->Background()->View();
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
