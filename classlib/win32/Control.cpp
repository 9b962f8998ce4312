#include "Control.h"

#include <algorithm>

#include "Application.h"
#include "GraphicControl.h"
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

void TWinControl::RegisterWindowClass(const TCreateParams& params)
{
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(HInstance, params.WinClassName.c_str(), &existing))
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = params.WindowClassStyle;
    windowClass.lpfnWndProc = &TWinControl::StaticWndProc;
    windowClass.hInstance = HInstance;
    windowClass.hIcon = Application->Icon();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassExW(&windowClass))
        throw Exception(FormatText("ウィンドウクラス %s を登録できません", Narrow(params.WinClassName)));
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    if (params.WinClassName.empty())
        throw Exception(FormatText("%s にはウィンドウクラス名がありません", Name()));
    RegisterWindowClass(params);
    // WM_NCCREATE binds the window to this object (StaticWndProc).
    HWND window = CreateWindowExW(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                                  params.X, params.Y, params.Width, params.Height, params.WndParent, nullptr,
                                  HInstance, this);
    if (!window)
        throw Exception(FormatText("ウィンドウ %s を作成できません", Name()));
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
    FHandle = nullptr;
    DestroyWindow(window);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    if (FHandle)
        SetWindowPos(FHandle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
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
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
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
    }
    return m.Result;
}
