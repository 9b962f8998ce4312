#include "Control.h"

#include <algorithm>

#include "Application.h"
#include "GraphicControl.h"
#include "WindowClass.h"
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
    if (!window)
        return nullptr;
    WNDPROC procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (procedure != &TWinControl::StaticWndProc)
        return nullptr;
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HWND TWinControl::Handle()
{
    if (!FHandle)
        CreateWnd();
    return FHandle;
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
    if (params.WinClassName.empty())
        throw Exception(FormatText("%s にはウィンドウクラス名がありません", Name()));
    if (!params.SystemClass)
        RegisterOwnWindowClass(params.WinClassName.c_str(), &TWinControl::StaticWndProc, params.WindowClassStyle,
                               Application->Icon());
    // WM_NCCREATE binds a window of our own class to this object (StaticWndProc).
    HWND window = CreateWindowExW(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                                  params.X, params.Y, params.Width, params.Height, params.WndParent, nullptr, HInstance,
                                  params.SystemClass ? nullptr : this);
    if (!window)
        throw Exception(FormatText("ウィンドウ %s を作成できません", Name()));
    if (params.SystemClass) {
        // Its creation went to the class alone; from here on we come first.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        FHandle = window;
        FDefWndProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::StaticWndProc)));
        // The form's font lives as long as the form, and so longer than this window.
        if (TFont* font = TextFont())
            SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
    }
    for (TControl* control : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            windowed->HandleNeeded();
}

void TWinControl::DestroyHandle()
{
    if (!FHandle)
        return;
    HWND window = FHandle;
    // From here on the window's messages go to the class's default procedure,
    // never into an object that is being torn down.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // A system class's window is destroyed by its own procedure, which frees what it keeps.
    if (FDefWndProc)
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FDefWndProc));
    FDefWndProc = nullptr;
    FHandle = nullptr;
    DestroyWindow(window);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    if (FHandle)
        SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SetVisible(bool visible)
{
    TControl::SetVisible(visible);
    if (FHandle)
        ShowWindow(FHandle, visible ? SW_SHOW : SW_HIDE);
}

bool TWinControl::CanTakeFocus() const
{
    return FTabStop && FHandle && IsWindowVisible(FHandle) && IsWindowEnabled(FHandle);
}

void TWinControl::SetFocus()
{
    ::SetFocus(Handle());
}

bool TWinControl::Focused() const
{
    return FHandle && GetFocus() == FHandle;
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
    if (FHandle)
        UpdateWindow(FHandle);
}

void TWinControl::Invalidate()
{
    if (FHandle)
        InvalidateRect(FHandle, nullptr, FALSE);
}

void TWinControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT: {
        if (FDefWndProc)
            break; // a system class paints itself
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(FHandle, &paint);
        PaintGraphicControls(*this, dc, paint.rcPaint);
        EndPaint(FHandle, &paint);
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
        if (RouteMouseToGraphicControl(*this, Message))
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
            GetWindowRect(FHandle, &rect);
            if (HWND parent = GetParent(FHandle); parent && (GetWindowLongW(FHandle, GWL_STYLE) & WS_CHILD))
                MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
            UpdateBoundsFromWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        }
        break;
    }
    }
    DefaultHandler(Message);
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    Message.Result = FDefWndProc ? CallWindowProcW(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam)
                                 : DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

bool TWinControl::ReflectedMessage(TMessage&)
{
    return false;
}

LRESULT CALLBACK TWinControl::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TWinControl* self;
    if (message == WM_NCCREATE) {
        self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->FHandle = window;
    } else {
        self = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);

    TMessage m{message, wParam, lParam};
    // No C++ exception may unwind through Windows: an error in any handler is
    // shown in the standard error box, and the program goes on.
    try {
        self->WndProc(m);
    } catch (...) {
        Application->HandleException(self);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->FHandle = nullptr;
        self->FDefWndProc = nullptr;
    }
    return m.Result;
}
