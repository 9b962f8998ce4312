// The saver window in one process with its host: size, style and parent of
// the preview, the background scaled once by the nearest-pixel rule, the
// frame on the window, the full-screen form, and the system-command filter.
#include <gtest/gtest.h>

#include "SaverFormFixture.h"
#include "PlacedBackground.h"

namespace {

using SaverWindowTest = SaverFormTest;

TEST_F(SaverWindowTest, APreviewIsAChildOfTheHostWithExactlyItsSizeAndStyle)
{
    StartPreview(152, 112);
    HWND window = Form1->Handle();
    EXPECT_EQ(GetParent(window), FHost);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), 0x56000000u);
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(HWND_DESKTOP, FHost, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 152);
    EXPECT_EQ(rect.bottom, 112);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(SaverWindowTest, TheBackgroundIsTheWholePictureScaledByTheNearestPixelRule)
{
    StartPreview(152, 112);
    TBitmap original;
    original.LoadFromResourceName(HInstance, "BACKGROUND");
    ASSERT_EQ(original.Width(), 640);
    ASSERT_EQ(original.Height(), 480);
    ASSERT_EQ(Form1->Background().Width(), 152);
    ASSERT_EQ(Form1->Background().Height(), 112);
    const std::vector<TPixel> pixels = BackgroundPixels(Form1->Background());
    const TConstPixelView background(pixels.data(), 152, 112, 152);
    ASSERT_EQ(Form1->Buffer()->Width(), 152);
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 152; ++x)
            ASSERT_EQ(background.Row(y)[x], original.View().Row(NearestSource(y, 112, 480))[NearestSource(x, 152, 640)])
                << x << "," << y;
}

TEST_F(SaverWindowTest, ATickShowsTheFrameOnTheWindow)
{
    StartPreview(152, 112);
    Application->MainForm()->Show();
    Form1->Timer1Timer(nullptr);
    EXPECT_EQ(Form1->Image1->Width(), 152); // AutoSize took the frame's size
    EXPECT_EQ(Form1->Image1->Height(), 112);
    TWindowDC windowDc(Form1->Handle());
    HDC dc = windowDc.Get();
    const TConstPixelView frame = Form1->Buffer()->View();
    for (const POINT p : {POINT{0, 0}, POINT{151, 111}, POINT{76, 20}, POINT{10, 100}}) {
        const TPixel expected = frame.Row(p.y)[p.x];
        EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(expected >> 16 & 0xFF, expected >> 8 & 0xFF, expected & 0xFF))
            << p.x << "," << p.y;
    }
}

TEST_F(SaverWindowTest, TheFullScreenWindowCoversThePrimaryDisplayStaysOnTopAndHidesTheCursor)
{
    SaverMode = smSaver;
    const int countBefore = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    Application->CreateForm(Form1);
    Application->MainForm()->Show();
    HWND window = Form1->Handle();
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Form1->Background().Width(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(Form1->Buffer()->Height(), GetSystemMetrics(SM_CYSCREEN));
    // The display count went down once: showing once brings it back.
    EXPECT_EQ(ShowCursor(TRUE), countBefore);
    ShowCursor(FALSE);
}

// A window that counts the system commands that reach it.
int systemCommandsSeen = 0;
LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND) {
        ++systemCommandsSeen;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(SaverWindowTest, PostedCloseAndScreenSaveCommandsAreDroppedOthersPass)
{
    StartPreview(152, 112);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CountingProcedure;
    windowClass.lpszClassName = L"CountingWindow";
    RegisterClassW(&windowClass);
    const TWindowHandle window(
        CreateWindowExW(0, L"CountingWindow", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    HWND target = window.Get();
    struct TCase {
        WPARAM Command;
        int Reaches;
    } cases[] = {{SC_CLOSE, 0},     {SC_SCREENSAVE, 0}, {SC_SCREENSAVE | 1, 1}, {SC_SCREENSAVE | 0xF, 1},
                 {SC_CLOSE | 2, 1}, {SC_MINIMIZE, 1},   {SC_MONITORPOWER, 1}};
    for (const TCase& c : cases) {
        systemCommandsSeen = 0;
        PostMessageW(target, WM_SYSCOMMAND, c.Command, 0);
        Application->ProcessMessages();
        EXPECT_EQ(systemCommandsSeen, c.Reaches) << std::hex << c.Command;
    }
    // Sent straight to the window procedure, they do not pass the filter.
    systemCommandsSeen = 0;
    SendMessageW(target, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(systemCommandsSeen, 1);
}

} // namespace
