#include "saver/Unit1.h"

#include "app/RunMode.h"
#include "classlib/win32/Application.h"

TForm1* Form1 = nullptr;

TPublishedMethods TForm1::PublishedMethods()
{
    return TPublishedMethods()
        .Add("FormKeyDown", this, &TForm1::FormKeyDown)
        .Add("FormDestroy", this, &TForm1::FormDestroy)
        .Add("FormShow", this, &TForm1::FormShow);
}

TForm1::TForm1(TComponent* Owner) : TForm(Owner, "TFORM1", PublishedMethods())
{
    SetTop(0);
    SetLeft(0);
    if (SaverMode == smSaver) {
        SetWidth(GetSystemMetrics(SM_CXSCREEN));
        SetHeight(GetSystemMetrics(SM_CYSCREEN));
        GetCursorPos(&FCursorPos);
        ShowCursor(FALSE);
    } else {
        RECT host{};
        GetWindowRect(HostWindow, &host);
        SetWidth(host.right - host.left);
        SetHeight(host.bottom - host.top);
    }
    // Asking for the handle creates the window.
    SetForegroundWindow(Form1->Handle());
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

void TForm1::FormShow(TObject*)
{
    ShowWindow(Application->Handle(), SW_HIDE);
}

void TForm1::FormDestroy(TObject*)
{
    ShowCursor(TRUE);
}
