#include "saver/Unit1.h"

#include "app/RunMode.h"
#include "classlib/win32/Application.h"

TForm1* Form1 = nullptr;

TPublishedMethods TForm1::PublishedMethods()
{
    return TPublishedMethods()
        .Add("FormKeyDown", this, &TForm1::FormKeyDown)
        .Add("FormDestroy", this, &TForm1::FormDestroy)
        .Add("Timer1Timer", this, &TForm1::Timer1Timer)
        .Add("FormShow", this, &TForm1::FormShow);
}

TForm1::TForm1(TComponent* Owner)
    : TForm(Owner, "TFORM1", PublishedMethods()), Timer1(Child<TTimer>("Timer1")), Image1(Child<TImage>("Image1"))
{
    SetTop(0);
    SetLeft(0);
    FBackground = std::make_unique<TBitmap>();
    FBuffer = std::make_unique<TBitmap>();
    FBackground->LoadFromResourceName(HInstance, "BACKGROUND");
    if (SaverMode == smSaver) {
        SetWidth(GetSystemMetrics(SM_CXSCREEN));
        SetHeight(GetSystemMetrics(SM_CYSCREEN));
        GetCursorPos(&FCursorPos);
        ShowCursor(FALSE);
        ScaleBackgroundToWindow();
    } else {
        RECT host{};
        GetWindowRect(HostWindow, &host);
        SetWidth(host.right - host.left);
        SetHeight(host.bottom - host.top);
        ScaleBackgroundToWindow();
    }
    FBuffer->SetWidth(Width());
    FBuffer->SetHeight(Height());
    // Asking for the handle creates the window.
    SetForegroundWindow(Form1->Handle());
}

// Once, here: every tick then only copies a picture of the window's size.
void TForm1::ScaleBackgroundToWindow()
{
    TBitmap scaled;
    scaled.SetWidth(Width());
    scaled.SetHeight(Height());
    scaled.Canvas()->StretchDraw(RECT{0, 0, Width(), Height()}, FBackground.get());
    FBackground->SetWidth(Width());
    FBackground->SetHeight(Height());
    FBackground->Canvas()->Draw(0, 0, &scaled);
}

void TForm1::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    if (SaverMode == smPreview) {
        Params.WndParent = HostWindow;
        Params.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    }
    Application->OnMessage = [this](MSG& Msg, bool& Handled) { AppMessage(Msg, Handled); };
}

// The system posts these to start a saver or close a window; while the saver
// runs they would only start another one or end this one behind its back.
void TForm1::AppMessage(MSG& Msg, bool& Handled)
{
    if (Msg.message == WM_SYSCOMMAND && (Msg.wParam == SC_CLOSE || Msg.wParam == SC_SCREENSAVE))
        Handled = true;
}

void TForm1::FormKeyDown(TObject*, WORD&, TShiftState)
{
    if (SaverMode == smSaver)
        Close();
}

void TForm1::Timer1Timer(TObject*)
{
    FBuffer->Assign(FBackground.get());
    Image1->Picture()->Assign(FBuffer.get());
    Update();
}

void TForm1::FormShow(TObject*)
{
    ShowWindow(Application->Handle(), SW_HIDE);
}

void TForm1::FormDestroy(TObject*)
{
    ShowCursor(TRUE);
    FBackground.reset();
    FBuffer.reset();
}
