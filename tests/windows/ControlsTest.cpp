// Windowless controls get the mouse in their own coordinates from their form;
// a new picture reaches the screen at once where nothing lies over it; timers
// tick only through the message loop.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "ApplicationFixture.h"
#include "classlib/win32/Form.h"
#include "classlib/win32/Handles.h"
#include "classlib/win32/Image.h"
#include "classlib/win32/Label.h"
#include "classlib/win32/Timer.h"

namespace {

class TImageForm : public TForm {
public:
    explicit TImageForm(TComponent* Owner)
        : TForm(Owner, "TIMAGEFORM",
                TPublishedMethods()
                    .Add("Image1MouseDown", this, &TImageForm::Image1MouseDown)
                    .Add("Image1MouseMove", this, &TImageForm::Image1MouseMove)
                    .Add("Timer1Timer", this, &TImageForm::Timer1Timer)),
          Image1(Child<TImage>("Image1"))
    {
    }
    TImage* Image1;
    std::vector<std::string> Seen;
    int Ticks = 0;

    void Image1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
    {
        Seen.push_back("down " + std::to_string(Button) + " " + std::to_string(X) + "," + std::to_string(Y));
    }
    void Image1MouseMove(TObject*, TShiftState, int X, int Y)
    {
        Seen.push_back("move " + std::to_string(X) + "," + std::to_string(Y));
    }
    void Timer1Timer(TObject*) { ++Ticks; }
};
TImageForm* ImageForm = nullptr;

TEST_F(ApplicationTest, TheFormRoutesTheMouseToTheImageInTheImagesCoordinates)
{
    Application->CreateForm(ImageForm);
    HWND window = ImageForm->Handle();
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20));
    SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(59, 59));
    SendMessageW(window, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(30, 25));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 30)); // just right of the image
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(9, 20));             // just left of it
    EXPECT_EQ(ImageForm->Seen, (std::vector<std::string>{"move 0,0", "down 1 49,39", "down 2 20,5"}));
    ImageForm = nullptr;
}

// A picture of one colour, width x height.
std::unique_ptr<TBitmap> Filled(int width, int height, TColor colour)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->Canvas()->SetPixel(x, y, colour);
    return bitmap;
}

TEST_F(ApplicationTest, ANewPictureIsPaintedAtOnceInsideTheImageUnlessItLeavesPartsOrIsCovered)
{
    Application->CreateForm(ImageForm);
    ImageForm->Show();
    HWND window = ImageForm->Handle();
    UpdateWindow(window);
    TWindowDC dc(window);
    const COLORREF form = GetPixel(dc.Get(), 100, 50);
    constexpr TColor Red = 0x0000FF;
    constexpr TColor Blue = 0xFF0000;

    // The image lies at 10,20, 50 x 40; a larger picture shows its top-left part.
    ImageForm->Image1->Picture()->Assign(Filled(80, 60, Red).get());
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "painted without a WM_PAINT";
    EXPECT_EQ(GetPixel(dc.Get(), 10, 20), COLORREF(Red));
    EXPECT_EQ(GetPixel(dc.Get(), 59, 59), COLORREF(Red));
    EXPECT_EQ(GetPixel(dc.Get(), 60, 30), form);
    EXPECT_EQ(GetPixel(dc.Get(), 30, 60), form);

    // A smaller one leaves parts of the image to the form's paint.
    ImageForm->Image1->Picture()->Assign(Filled(20, 10, Blue).get());
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    UpdateWindow(window);
    EXPECT_EQ(GetPixel(dc.Get(), 29, 29), COLORREF(Blue));

    // A label over the image is not painted over.
    auto* label = new TLabel(ImageForm);
    label->SetParent(ImageForm);
    label->SetCaption("W");
    label->SetBounds(12, 22, label->Width(), label->Height());
    UpdateWindow(window);
    ImageForm->Image1->Picture()->Assign(Filled(50, 40, Red).get());
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    UpdateWindow(window);
    EXPECT_EQ(GetPixel(dc.Get(), 59, 59), COLORREF(Red));
    int ink = 0;
    for (int y = 22; y < 22 + label->Height(); ++y)
        for (int x = 12; x < 12 + label->Width(); ++x)
            ink += GetPixel(dc.Get(), x, y) != COLORREF(Red);
    EXPECT_GT(ink, 0) << "the label's text and ground are still there";
    ImageForm = nullptr;
}

TEST_F(ApplicationTest, ATimerTicksOnlyThroughTheMessageLoop)
{
    Application->CreateForm(ImageForm);
    Sleep(50); // five of its intervals: due at least once, however busy the machine
    EXPECT_EQ(ImageForm->Ticks, 0);
    const auto end = std::chrono::steady_clock::now() + GiveUp;
    while (ImageForm->Ticks == 0 && std::chrono::steady_clock::now() < end) {
        Sleep(10);
        Application->ProcessMessages();
    }
    EXPECT_GT(ImageForm->Ticks, 0) << "no tick through the loop " << AfterGiveUp();
    ImageForm = nullptr;
}

} // namespace
