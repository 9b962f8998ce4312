// The saver window of the built module: the full-screen run on the display,
// the system commands it drops, previews without a host, a missing picture.
#include <gtest/gtest.h>
#include <windows.h>

#include <psapi.h>

#include "Harness.h"
#include "Screen.h"
#include "classlib/portable/BmpDecoding.h"
#include "classlib/win32/Handles.h"

namespace {

TEST(FullScreen, CoversTheDisplayOnTopWithoutBorderShowingTheStretchedBackground)
{
    TSaverProcess saver(Saver(), Quoted(Saver()) + " /s");
    const auto window = saver.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window) << "no saver window " << AfterGiveUp();
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(window->WindowRect.left, 0);
    EXPECT_EQ(window->WindowRect.top, 0);
    EXPECT_EQ(window->WindowRect.right, width);
    EXPECT_EQ(window->WindowRect.bottom, height);
    EXPECT_TRUE(window->ExStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(window->Style & WS_POPUP);
    EXPECT_FALSE(window->Style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME));

    const TDecodedPicture background = SaverBackground();
    {
        const TWindowDC screen(nullptr);
        const POINT samples[] = {
            {0, 0}, {width - 1, height - 1}, {width / 2, height / 3}, {17, height - 5}, {width - 3, 9}};
        const auto matches = [&] {
            for (const POINT p : samples) {
                const TPixel expected =
                    background.Pixels[size_t(NearestSource(p.y, height, background.Height) * background.Width +
                                             NearestSource(p.x, width, background.Width))];
                if (GetPixel(screen.Get(), p.x, p.y) !=
                    RGB(expected >> 16 & 0xFF, expected >> 8 & 0xFF, expected & 0xFF))
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(WaitUntil(matches)) << "the screen did not show the background stretched to it " << AfterGiveUp();
    }

    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    GetCursorInfo(&cursor);
    EXPECT_FALSE(cursor.flags & CURSOR_SHOWING) << "the cursor shows during the run";
}

TEST(FullScreen, PostedCloseAndScreenSaveCommandsReachNoWindowOfTheProgram)
{
    TSaverProcess saver(Saver(), Quoted(Saver()) + " /s");
    const auto window = saver.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window) << "no saver window " << AfterGiveUp();
    HWND applicationWindow = nullptr;
    for (const TWindowInfo& w : saver.TopLevelWindows())
        if (w.ClassName == L"TApplication")
            applicationWindow = w.Handle;
    ASSERT_TRUE(applicationWindow);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (HWND target : {window->Handle, applicationWindow})
        for (WPARAM command : {SC_CLOSE, SC_SCREENSAVE}) {
            PostMessageW(target, WM_SYSCOMMAND, command, 0);
            // Two ticks on: it has taken the command (ScreenAfterChanges).
            EXPECT_TRUE(ScreenAfterChanges(saver, screen, ScreenPixels(screen), 2))
                << std::hex << command << ": the drops stopped, or the run ended " << AfterGiveUp();
            EXPECT_TRUE(saver.Running()) << std::hex << command;
        }
    // With a low bit set the command passes the filter, and Windows reads it as a close.
    PostMessageW(window->Handle, WM_SYSCOMMAND, SC_CLOSE | 1, 0);
    EXPECT_EQ(saver.WaitForExit(), 0u);
}

TEST(Preview, AWindowNumberThatNamesNoWindowEndsTheRun)
{
    HWND gone;
    {
        TPreviewHost host(152, 112);
        gone = host.Handle();
    }
    TSaverProcess saver(Saver(), Quoted(Saver()) + " /p " + std::to_string(reinterpret_cast<uintptr_t>(gone)));
    EXPECT_EQ(saver.WaitForExit(), 0u);
    // and the next preview may start
    TPreviewHost host(152, 112);
    TSaverProcess next(Saver(), Quoted(Saver()) + " /p " + host.Number());
    EXPECT_TRUE(WaitUntil([&] { return !host.Children().empty(); })) << "no next preview in its host " << AfterGiveUp();
}

TEST(Preview, AHostOfNoSizeShowsNothingAndTheRunGoesOn)
{
    TPreviewHost host(0, 0);
    TSaverProcess saver(Saver(), Quoted(Saver()) + " /p " + host.Number());
    ASSERT_TRUE(WaitUntil([&] { return !host.Children().empty(); })) << "no preview in the host " << AfterGiveUp();
    // A few ticks, which cannot be seen from another process; a check that
    // it keeps running, and one that crashed shows in the exit code below.
    PumpMessagesFor(500ms);
    EXPECT_TRUE(saver.Running());
    host.Destroy();
    EXPECT_EQ(saver.WaitForExit(), 0u);
}

// A host window of the largest size a window can have: the preview builds a
// frame only as large as the screens, so it costs little memory, and still
// ends when its host goes.
TEST(Preview, AHostFarLargerThanTheScreensCostsAScreenAndEndsWithIt)
{
    TPreviewHost host(32767, 32767);
    TSaverProcess saver(Saver(), Quoted(Saver()) + " /p " + host.Number());
    ASSERT_TRUE(WaitUntil([&] { return !host.Children().empty(); })) << "no preview in the host " << AfterGiveUp();
    // A few ticks, which cannot be seen from another process; a check that
    // it keeps running, and one that crashed shows in the exit code below.
    PumpMessagesFor(500ms);
    ASSERT_TRUE(saver.Running());
    const TKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, saver.Id()));
    PROCESS_MEMORY_COUNTERS memory{};
    ASSERT_TRUE(process && GetProcessMemoryInfo(process.Get(), &memory, sizeof memory));
    EXPECT_LT(memory.PeakPagefileUsage, 300u << 20) << "bytes at the most";
    host.Destroy();
    EXPECT_EQ(saver.WaitForExit(), 0u) << "the preview outlived its host";
}

TEST(FullScreen, AMissingPictureShowsTheErrorBoxAndEndsWithZero)
{
    const std::wstring program = ArtifactPath(L"PORTENA_SAVER_WITHOUT_BACKGROUND");
    TSaverProcess saver(program, Quoted(program) + " /s");
    const auto box = WaitForMessageBox(saver.Id());
    ASSERT_TRUE(box) << "no error box " << AfterGiveUp();
    EXPECT_EQ(box->Caption, L"ポルテナセーバV1.1");
    EXPECT_EQ(box->Text, L"BACKGROUND リソースが見つかりません.");
    EXPECT_EQ(box->ButtonIds, std::vector<int>{IDOK});
    PressButton(*box, IDOK);
    EXPECT_EQ(saver.WaitForExit(), 0u);
}

} // namespace
