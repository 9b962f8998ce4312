#pragma once
// The saver window made by the tests themselves: as a preview inside a host
// window of the test, or full-screen.
#include <vector>

#include "ApplicationFixture.h"
#include "TestHandles.h"
#include "saver/Unit1.h"

// A picture's pixels row after row, to compare whole pictures.
inline std::vector<TPixel> Pixels(TConstPixelView view)
{
    std::vector<TPixel> pixels;
    for (int y = 0; y < view.Height; ++y)
        pixels.insert(pixels.end(), view.Row(y), view.Row(y) + view.Width);
    return pixels;
}
inline std::vector<TPixel> Pixels(const TBitmap& bitmap)
{
    return Pixels(bitmap.View());
}

class SaverFormTest : public ApplicationTest {
protected:
    void TearDown() override
    {
        ApplicationTest::TearDown(); // frees Form1 (FormDestroy shows the cursor again)
        Form1 = nullptr;
        FHostWindow.Reset();
    }

    void StartPreview(int width, int height)
    {
        FHostWindow.Reset(CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 30, 40, width, height, nullptr,
                                          nullptr, nullptr, nullptr));
        FHost = FHostWindow.Get();
        SaverMode = smPreview;
        HostWindow = FHost;
        Application->CreateForm(Form1);
    }

    TWindowHandle FHostWindow;
    HWND FHost = nullptr;
};
