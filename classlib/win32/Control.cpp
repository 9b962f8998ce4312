#include "Control.h"

#include <algorithm>

#include "Graphics.h"
#include "LayoutContext.h"
#include "Wide.h"

TControl::TControl(TComponent* Owner) : TComponent(Owner) {}

TControl::~TControl()
{
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    if (FParent) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    FParent = parent;
    if (FParent)
        FParent->FControls.push_back(this);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

void TControl::ChangeScale(int M, int D)
{
    const int left = MulDiv(FLeft, M, D);
    const int top = MulDiv(FTop, M, D);
    SetBounds(left, top, MulDiv(FLeft + FWidth, M, D) - left, MulDiv(FTop + FHeight, M, D) - top);
}

void TControl::UpdateBoundsFromWindow(int left, int top, int width, int height)
{
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

TFont* TControl::TextFont()
{
    return FParent ? FParent->TextFont() : nullptr;
}

bool TControl::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "Left")
        FLeft = context.Integer(property);
    else if (property.Name == "Top")
        FTop = context.Integer(property);
    else if (property.Name == "Width")
        FWidth = context.Integer(property);
    else if (property.Name == "Height")
        FHeight = context.Integer(property);
    else if (property.Name == "Visible")
        FVisible = context.Boolean(property);
    else
        return TComponent::ReadProperty(property, context);
    return true;
}

TWinControl::TWinControl(TComponent* Owner) : TControl(Owner) {}

TWinControl::~TWinControl()
{
    // The children outlive this part of the object (their owner frees them
    // later): they must not reach back into a parent that is gone.
    for (TControl* control : FControls)
        control->FParent = nullptr;
    FControls.clear();
    DestroyHandle();
}

TWinControl* TWinControl::FromHandle(HWND window)
{
    return dynamic_cast<TWinControl*>(TWindowObject::FromHandle(window));
}

HWND TWinControl::Handle()
{
    if (!HandleAllocated())
        CreateWnd();
    return WindowHandle();
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (FVisible)
        Params.Style |= WS_VISIBLE;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    if (Parent())
        Params.WndParent = Parent()->Handle();
    Params.WindowClassStyle = CS_DBLCLKS;
}

void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* className)
{
    Params.WinClassName = className;
    Params.SystemClass = true;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    CreateBoundWindow(params, Name());
    SendFont(false);
    for (TControl* control : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            windowed->HandleNeeded();
}

void TWinControl::SendFont(bool redraw)
{
    // The form's font lives as long as the form, and so longer than this window.
    if (TFont* font = TextFont(); font && Subclassed())
        SendMessageW(WindowHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), redraw);
}

void TWinControl::ApplyFont(bool redraw)
{
    if (!HandleAllocated())
        return;
    SendFont(redraw);
    for (TControl* control : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            windowed->ApplyFont(redraw);
}

void TWinControl::ChangeScale(int M, int D)
{
    TControl::ChangeScale(M, D);
    ScaleControls(M, D);
}

void TWinControl::ScaleControls(int M, int D)
{
    for (TControl* control : FControls)
        control->ChangeScale(M, D);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    if (HandleAllocated())
        SetWindowPos(WindowHandle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SetVisible(bool visible)
{
    TControl::SetVisible(visible);
    if (HandleAllocated())
        ShowWindow(WindowHandle(), visible ? SW_SHOW : SW_HIDE);
}

bool TWinControl::CanTakeFocus() const
{
    HWND window = WindowHandle();
    return FTabStop && window && IsWindowVisible(window) && IsWindowEnabled(window);
}

void TWinControl::SetFocus()
{
    ::SetFocus(Handle());
}

bool TWinControl::Focused() const
{
    return HandleAllocated() && GetFocus() == WindowHandle();
}

bool TWinControl::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "TabOrder")
        FTabOrder = context.Integer(property);
    else if (property.Name == "TabStop")
        FTabStop = context.Boolean(property);
    else
        return TControl::ReadProperty(property, context);
    return true;
}

void TWinControl::Update()
{
    if (HandleAllocated())
        UpdateWindow(WindowHandle());
}

void TWinControl::Invalidate()
{
    if (HandleAllocated())
        InvalidateRect(WindowHandle(), nullptr, FALSE);
}

void TWinControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT: {
        if (Subclassed())
            break; // a system class paints itself
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(WindowHandle(), &paint);
        for (TControl* control : FControls)
            control->PaintInParent(dc, paint.rcPaint);
        EndPaint(WindowHandle(), &paint);
        return;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        // The last one placed lies on top.
        for (auto control = FControls.rbegin(); control != FControls.rend(); ++control)
            if ((*control)->MouseInParent(Message))
                return;
        break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL: {
        // lParam names the control (a menu's command has none).
        HWND from = Message.Msg == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(Message.LParam)->hwndFrom
                                             : reinterpret_cast<HWND>(Message.LParam);
        TWinControl* control = FromHandle(from);
        if (control && control != this && control->ReflectedMessage(Message))
            return;
        break;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
        if (!(position->flags & SWP_NOMOVE) || !(position->flags & SWP_NOSIZE)) {
            RECT rect;
            HWND window = WindowHandle();
            GetWindowRect(window, &rect);
            if (HWND parent = GetParent(window); parent && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
                MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
            UpdateBoundsFromWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        }
        break;
    }
    }
    DefaultHandler(Message);
}

bool TWinControl::ReflectedMessage(TMessage&)
{
    return false;
}

bool TWinControl::DialogKey(WORD)
{
    return false;
}
