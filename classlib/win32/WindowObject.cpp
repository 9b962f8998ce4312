#include "WindowObject.h"

#include "CommonControls.h"

#include "Resources.h"
#include "EventGuard.h"
#include "Wide.h"
#include "WindowClass.h"
#include "classlib/portable/Exception.h"
#include "classlib/portable/MessageText.h"

namespace {
// Our subclass among any others that the control may carry.
constexpr UINT_PTR SubclassId = 0x504F5254; // "PORT"
// Names the object behind a window of either kind, for FromHandle.
const wchar_t ObjectProperty[] = L"Portena.TWindowObject";

bool OfThisProcess(HWND window)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}
} // namespace

TWindowObject::~TWindowObject()
{
    DestroyBoundWindow();
}

TWindowObject* TWindowObject::FromHandle(HWND window)
{
    if (!window || !OfThisProcess(window))
        return nullptr;
    return static_cast<TWindowObject*>(GetPropW(window, ObjectProperty));
}

void TWindowObject::Bind(HWND window)
{
    FWindow = window;
    SetPropW(window, ObjectProperty, this);
}

void TWindowObject::CreateBoundWindow(const TCreateParams& Params, const std::string& what)
{
    if (Params.WinClassName.empty())
        throw Exception(FormatText("%s にはウィンドウクラス名がありません", what));
    if (!Params.SystemClass)
        RegisterOwnWindowClass(Params.WinClassName.c_str(), &TWindowObject::OwnClassProcedure, Params.WindowClassStyle,
                               Params.Icon);
    // A system class may be a common control: registered once the library is there.
    const TCommonControls* commonControls = Params.SystemClass ? &CommonControls() : nullptr;
    // A window of our own class is bound at WM_NCCREATE (OwnClassProcedure).
    HWND window = CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                                  Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr, HInstance,
                                  Params.SystemClass ? nullptr : this);
    if (!window) {
        FWindow = nullptr; // a window that failed in WM_CREATE is gone again
        throw Exception(FormatText("ウィンドウ %s を作成できません", what));
    }
    if (Params.SystemClass) {
        // Its creation went to the class alone; from here on we come first,
        // and a subclass that someone adds later chains with ours.
        if (!commonControls->SetWindowSubclass(window, &TWindowObject::SubclassProcedure, SubclassId,
                                               reinterpret_cast<DWORD_PTR>(this))) {
            DestroyWindow(window);
            throw Exception(FormatText("ウィンドウ %s を作成できません", what));
        }
        Bind(window);
        FSubclassed = true;
    }
}

void TWindowObject::Unbind()
{
    if (!FWindow)
        return;
    RemovePropW(FWindow, ObjectProperty);
    if (FSubclassed)
        CommonControls().RemoveWindowSubclass(FWindow, &TWindowObject::SubclassProcedure, SubclassId);
    else
        SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
    FWindow = nullptr;
    FSubclassed = false;
}

void TWindowObject::DestroyBoundWindow()
{
    HWND window = FWindow;
    if (!window)
        return;
    // From here on the window's messages go to its class's default treatment.
    Unbind();
    DestroyWindow(window);
}

void TWindowObject::DefaultHandler(TMessage& Message)
{
    Message.Result = FSubclassed
                         ? CommonControls().DefSubclassProc(FWindow, Message.Msg, Message.WParam, Message.LParam)
                         : DefWindowProcW(FWindow, Message.Msg, Message.WParam, Message.LParam);
}

LRESULT TWindowObject::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TMessage m{message, wParam, lParam};
    GuardEvent(EventSender(), [&] { WndProc(m); });
    // The window is gone (Windows destroyed it with its parent, say): nothing
    // of ours refers to it any more.
    if (message == WM_NCDESTROY && FWindow == window)
        Unbind();
    return m.Result;
}

LRESULT CALLBACK TWindowObject::OwnClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TWindowObject* self;
    if (message == WM_NCCREATE) {
        self = static_cast<TWindowObject*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        if (self)
            self->Bind(window);
    } else {
        self = reinterpret_cast<TWindowObject*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->Dispatch(window, message, wParam, lParam);
}

LRESULT CALLBACK TWindowObject::SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                  DWORD_PTR object)
{
    auto* self = reinterpret_cast<TWindowObject*>(object);
    if (!self || self->FWindow != window)
        return CommonControls().DefSubclassProc(window, message, wParam, lParam);
    return self->Dispatch(window, message, wParam, lParam);
}
