// Windowless controls get the mouse in their own coordinates from their form;
// timers tick only through the message loop.
#include <gtest/gtest.h>

#include "ApplicationFixture.h"
#include "classlib/win32/Form.h"
#include "classlib/win32/Image.h"
#include "classlib/win32/Timer.h"

namespace {

class TImageForm : public TForm {
public:
    explicit TImageForm(TComponent* Owner)
        : TForm(Owner, "TIMAGEFORM", TPublishedMethods()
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

TEST_F(ApplicationTest, ATimerTicksOnlyThroughTheMessageLoop)
{
    Application->CreateForm(ImageForm);
    Sleep(50);
    EXPECT_EQ(ImageForm->Ticks, 0);
    for (int i = 0; i < 50 && ImageForm->Ticks == 0; ++i) {
        Sleep(10);
        Application->ProcessMessages();
    }
    EXPECT_GT(ImageForm->Ticks, 0);
    ImageForm = nullptr;
}

} // namespace
