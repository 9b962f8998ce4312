#include "TrackBar.h"

#include <commctrl.h>

#include <algorithm>

#include "LayoutContext.h"

TTrackBar::TTrackBar(TComponent* Owner) : TWinControl(Owner)
{
    SetTabStop(true);
}

void TTrackBar::ClampPosition()
{
    FPosition = std::clamp(FPosition, FMin, FMax);
}

void TTrackBar::SetMin(int value)
{
    FMin = value;
    FMax = std::max(FMax, FMin);
    ClampPosition();
    ApplyToWindow();
}

void TTrackBar::SetMax(int value)
{
    FMax = value;
    FMin = std::min(FMin, FMax);
    ClampPosition();
    ApplyToWindow();
}

void TTrackBar::SetPosition(int value)
{
    FPosition = value;
    ClampPosition();
    ApplyToWindow();
}

void TTrackBar::ChangeScale(int M, int D)
{
    // The thumb's length first: the slider measures its thumb anew when its
    // size changes, and a length set later only when it is next painted.
    FThumbLength = MulDiv(FThumbLength, M, D);
    ApplyToWindow();
    TWinControl::ChangeScale(M, D);
}

void TTrackBar::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, TRACKBAR_CLASSW);
    Params.Style |= WS_TABSTOP | TBS_FIXEDLENGTH | (FOrientation == trHorizontal ? TBS_HORZ : TBS_VERT);
    switch (FTickStyle) {
    case tsNone:
        Params.Style |= TBS_NOTICKS;
        break;
    case tsAuto:
        Params.Style |= TBS_AUTOTICKS;
        break;
    case tsManual:
        break;
    }
    switch (FTickMarks) {
    case tmBottomRight:
        Params.Style |= FOrientation == trHorizontal ? TBS_BOTTOM : TBS_RIGHT;
        break;
    case tmTopLeft:
        Params.Style |= FOrientation == trHorizontal ? TBS_TOP : TBS_LEFT;
        break;
    case tmBoth:
        Params.Style |= TBS_BOTH;
        break;
    }
    if (FSelEnd > FSelStart)
        Params.Style |= TBS_ENABLESELRANGE;
}

void TTrackBar::CreateWnd()
{
    TWinControl::CreateWnd();
    ApplyToWindow();
}

void TTrackBar::ApplyToWindow()
{
    if (!HandleAllocated())
        return;
    HWND window = Handle();
    SendMessageW(window, TBM_SETRANGEMIN, FALSE, FMin);
    SendMessageW(window, TBM_SETRANGEMAX, FALSE, FMax);
    SendMessageW(window, TBM_SETLINESIZE, 0, FLineSize);
    SendMessageW(window, TBM_SETPAGESIZE, 0, FPageSize);
    SendMessageW(window, TBM_SETTICFREQ, static_cast<WPARAM>(FFrequency), 0);
    SendMessageW(window, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(FThumbLength), 0);
    SendMessageW(window, TBM_SETSELSTART, FALSE, FSelStart);
    SendMessageW(window, TBM_SETSELEND, FALSE, FSelEnd);
    SendMessageW(window, TBM_SETPOS, TRUE, FPosition);
}

bool TTrackBar::ReflectedMessage(TMessage& Message)
{
    if (Message.Msg != WM_HSCROLL && Message.Msg != WM_VSCROLL)
        return false;
    FPosition = static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0));
    Message.Result = 0;
    return true;
}

bool TTrackBar::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    const std::string& name = property.Name;
    if (name == "Min")
        SetMin(context.Integer(property));
    else if (name == "Max")
        SetMax(context.Integer(property));
    else if (name == "Position")
        SetPosition(context.Integer(property));
    else if (name == "LineSize")
        FLineSize = context.Integer(property);
    else if (name == "PageSize")
        FPageSize = context.Integer(property);
    else if (name == "Frequency")
        FFrequency = context.Integer(property);
    else if (name == "ThumbLength")
        FThumbLength = context.Integer(property);
    else if (name == "SelStart")
        FSelStart = context.Integer(property);
    else if (name == "SelEnd")
        FSelEnd = context.Integer(property);
    else if (name == "Orientation")
        FOrientation = context.Enumeration<TTrackBarOrientation>(
            property, {{"trHorizontal", trHorizontal}, {"trVertical", trVertical}});
    else if (name == "TickStyle")
        FTickStyle =
            context.Enumeration<TTickStyle>(property, {{"tsNone", tsNone}, {"tsAuto", tsAuto}, {"tsManual", tsManual}});
    else if (name == "TickMarks")
        FTickMarks = context.Enumeration<TTickMark>(
            property, {{"tmBottomRight", tmBottomRight}, {"tmTopLeft", tmTopLeft}, {"tmBoth", tmBoth}});
    else
        return TWinControl::ReadProperty(property, context);
    return true;
}
