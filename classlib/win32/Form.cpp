#include "Form.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "Application.h"
#include "DisplayScale.h"
#include "EventGuard.h"
#include "LayoutReader.h"
#include "MessageMemory.h"
#include "Wide.h"

TCustomForm::TCustomForm(TComponent* Owner, std::string_view layoutName, const TPublishedMethods& methods)
    : TWinControl(Owner)
{
    FVisible = false; // until the layout says otherwise; the window itself stays hidden until Show
    const TLayoutObject layout = ParseLayout(ResourceText(layoutName), layoutName);
    FClassName = layout.ClassName;
    ReadComponentLayout(*this, layout, TLayoutContext(layoutName, methods), *this);
}

TCustomForm::~TCustomForm()
{
    // The controls' windows go before the font that they use.
    DestroyHandle();
    if (Application)
        Application->FormFreed(this);
}

void TCustomForm::ThrowMissingChild(std::string_view name) const
{
    throw Exception(FClassName + ": the layout has no component " + std::string(name) + " of the expected class");
}

bool TCustomForm::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    const std::string& name = property.Name;
    if (name == "Caption")
        FCaption = context.String(property);
    else if (name == "BorderStyle")
        FBorderStyle = context.Enumeration<TFormBorderStyle>(property, {{"bsNone", bsNone},
                                                                        {"bsSingle", bsSingle},
                                                                        {"bsSizeable", bsSizeable},
                                                                        {"bsDialog", bsDialog},
                                                                        {"bsToolWindow", bsToolWindow},
                                                                        {"bsSizeToolWin", bsSizeToolWin}});
    else if (name == "BorderIcons")
        FBorderIcons = context.Set<TBorderIcon>(property, {{"biSystemMenu", biSystemMenu},
                                                           {"biMinimize", biMinimize},
                                                           {"biMaximize", biMaximize},
                                                           {"biHelp", biHelp}});
    else if (name == "FormStyle")
        FFormStyle = context.Enumeration<TFormStyle>(property, {{"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}});
    else if (name == "WindowState")
        FWindowState = context.Enumeration<TWindowState>(
            property, {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}});
    else if (name == "Position")
        FPosition = context.Enumeration<TPosition>(
            property, {{"poDesigned", poDesigned}, {"poDefault", poDefault}, {"poScreenCenter", poScreenCenter}});
    else if (name == "KeyPreview")
        FKeyPreview = context.Boolean(property);
    else if (name == "Color")
        FColor = ReadColor(property, context);
    else if (name == "ClientWidth")
        FLayoutClientWidth = context.Integer(property);
    else if (name == "ClientHeight")
        FLayoutClientHeight = context.Integer(property);
    else if (name == "PixelsPerInch") {
        FPixelsPerInch = context.Integer(property);
        if (FPixelsPerInch <= 0)
            context.Fail(property, "a density of pixels per inch is above 0");
    } else if (name == "TextHeight")
        context.Integer(property); // the designer's measure, taken from the font here
    else if (name == "OldCreateOrder") {
        // OnCreate always runs after the constructor's own body.
        if (context.Boolean(property))
            context.Fail(property, "only False is supported");
    } else if (name == "OnCreate")
        OnCreate = context.Method<TNotifyEvent>(property);
    else if (name == "OnShow")
        OnShow = context.Method<TNotifyEvent>(property);
    else if (name == "OnDestroy")
        OnDestroy = context.Method<TNotifyEvent>(property);
    else if (name == "OnCloseQuery")
        OnCloseQuery = context.Method<TCloseQueryEvent>(property);
    else if (name == "OnKeyDown")
        OnKeyDown = context.Method<TKeyEvent>(property);
    else if (FFont.ReadProperty(property, context))
        return true;
    else
        return TWinControl::ReadProperty(property, context);
    return true;
}

void TCustomForm::Loaded()
{
    FDesignedClientWidth = FLayoutClientWidth;
    FDesignedClientHeight = FLayoutClientHeight;
    FDesignedPixelsPerInch = FPixelsPerInch;
    // A form with a density is laid out for the scale of the monitor that it
    // will show on; one without is in the display's pixels and asks nothing.
    int pixelsPerInch = 0;
    if (FPixelsPerInch) {
        const POINT place = FPosition == poScreenCenter
                                ? POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}
                                : POINT{FLeft, FTop};
        pixelsPerInch = MonitorPixelsPerInch(place);
        ScaleTo(pixelsPerInch);
    }
    SizeToClient(pixelsPerInch);
}

void TCustomForm::ScaleTo(int pixelsPerInch)
{
    const int from = FPixelsPerInch;
    if (!from || pixelsPerInch == from)
        return;
    // The old font stays until no control holds it.
    const TFontHandle previousFont = FFont.DetachHandle();
    FFont.SetHeight(MulDiv(FFont.Height(), pixelsPerInch, from));
    ApplyFont(false);
    if (FLayoutClientWidth >= 0)
        FLayoutClientWidth = MulDiv(FDesignedClientWidth, pixelsPerInch, FDesignedPixelsPerInch);
    if (FLayoutClientHeight >= 0)
        FLayoutClientHeight = MulDiv(FDesignedClientHeight, pixelsPerInch, FDesignedPixelsPerInch);
    ScaleControls(pixelsPerInch, from);
    FPixelsPerInch = pixelsPerInch;
    if (HandleAllocated())
        InvalidateRect(Handle(), nullptr, TRUE);
}

void TCustomForm::SizeToClient(int pixelsPerInch)
{
    if (FLayoutClientWidth >= 0 || FLayoutClientHeight >= 0) {
        TCreateParams params;
        TCustomForm::CreateParams(params);
        const RECT rect = WindowRectForClient({0, 0, FLayoutClientWidth >= 0 ? FLayoutClientWidth : 0,
                                               FLayoutClientHeight >= 0 ? FLayoutClientHeight : 0},
                                              params.Style, params.ExStyle, pixelsPerInch);
        if (FLayoutClientWidth >= 0)
            FWidth = rect.right - rect.left;
        if (FLayoutClientHeight >= 0)
            FHeight = rect.bottom - rect.top;
    }
    FLayoutSize = {FWidth, FHeight};
}

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    // Only a new size: a move keeps the size asked for before, which the window may show cut.
    if (width != FWidth || height != FHeight)
        FLayoutSize = {width, height};
    TWinControl::SetBounds(left, top, width, height);
}

namespace {
RECT WorkAreaOf(HMONITOR monitor)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return info.rcWork;
}

long long WidthOf(const RECT& rect)
{
    return (long long)rect.right - rect.left;
}

long long HeightOf(const RECT& rect)
{
    return (long long)rect.bottom - rect.top;
}

// The place cut to the area (a work area, never empty) and moved the least
// that puts it wholly inside.
RECT FittedInto(const RECT& place, const RECT& area)
{
    const auto width = static_cast<LONG>(std::clamp(WidthOf(place), 0LL, WidthOf(area)));
    const auto height = static_cast<LONG>(std::clamp(HeightOf(place), 0LL, HeightOf(area)));
    const LONG left = std::clamp<LONG>(place.left, area.left, area.right - width);
    const LONG top = std::clamp<LONG>(place.top, area.top, area.bottom - height);
    return {left, top, left + width, top + height};
}

// The place that Windows suggests with a change of scale, when it can be
// Windows' own: the system sends the message in the window's own thread
// (from a drag's move loop, or as the thread takes its messages after the
// display's scale changed) with a rectangle in this process. Another
// thread's or program's message, or a posted one (the message loop takes its
// lParam away), names nothing that we may read; nor does a rectangle that
// is empty, lies on no monitor, or is far from the size that the new scale
// gives.
std::optional<RECT> SuggestedPlace(LPARAM lParam, int width, int height)
{
    if (InSendMessageEx(nullptr) & ISMEX_SEND)
        return std::nullopt;
    const auto* suggested = static_cast<const RECT*>(ReadableMessageData(lParam, sizeof(RECT)));
    if (!suggested)
        return std::nullopt;
    const RECT place = *suggested;
    const long long placeWidth = (long long)place.right - place.left, placeHeight = (long long)place.bottom - place.top;
    const auto about = [](long long value, int expected) {
        return value > 0 && std::llabs(value - expected) <= expected / 4;
    };
    if (!about(placeWidth, width) || !about(placeHeight, height) || !MonitorFromRect(&place, MONITOR_DEFAULTTONULL))
        return std::nullopt;
    return place;
}
} // namespace

// The window went to a monitor of another scale (or the scale changed): a
// form with a density takes the new one, and the place and size that
// Windows suggests, which keep it under the mouse while it is dragged. A
// form without one is in the display's pixels and has nothing to change. A
// scale that is no scale changes nothing; without a suggestion that can be
// trusted the form grows or shrinks about its centre. Either way it stays
// on its monitor's work area.
void TCustomForm::DpiChanged(TMessage& message)
{
    message.Result = 0;
    const int pixelsPerInch = HIWORD(message.WParam);
    if (!FPixelsPerInch || !HandleAllocated() || LOWORD(message.WParam) != pixelsPerInch ||
        !IsPixelsPerInch(pixelsPerInch))
        return;
    RECT before{};
    GetWindowRect(Handle(), &before);
    // The size is the layout's at the new scale, never the window's scaled:
    // a monitor too small for one scale cut the window, and the next scale
    // would keep the cut.
    FWidth = MulDiv(FLayoutSize.cx, pixelsPerInch, FPixelsPerInch);
    FHeight = MulDiv(FLayoutSize.cy, pixelsPerInch, FPixelsPerInch);
    ScaleTo(pixelsPerInch);
    SizeToClient(pixelsPerInch); // exactly, where the layout gives the client's size
    const SIZE size = FLayoutSize;
    const int centreX = before.left + (before.right - before.left) / 2;
    const int centreY = before.top + (before.bottom - before.top) / 2;
    const int left = centreX - size.cx / 2, top = centreY - size.cy / 2;
    PlaceOnWorkArea(
        SuggestedPlace(message.LParam, size.cx, size.cy).value_or(RECT{left, top, left + size.cx, top + size.cy}));
}

void TCustomForm::PlaceOnWorkArea(RECT place)
{
    const RECT work = WorkAreaOf(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST));
    const RECT asked = FittedInto(place, work);
    TWinControl::SetBounds(asked.left, asked.top, asked.right - asked.left, asked.bottom - asked.top);
    // The system keeps a window within limits of its own and may give it
    // another size than asked: the place is then that size's, about the
    // same centre.
    RECT given{};
    GetWindowRect(Handle(), &given);
    if (WidthOf(given) == WidthOf(asked) && HeightOf(given) == HeightOf(asked))
        return;
    const LONG width = given.right - given.left, height = given.bottom - given.top;
    const LONG left = asked.left + (asked.right - asked.left - width) / 2;
    const LONG top = asked.top + (asked.bottom - asked.top - height) / 2;
    const RECT again = FittedInto({left, top, left + width, top + height}, work);
    TWinControl::SetBounds(again.left, again.top, again.right - again.left, again.bottom - again.top);
}

int TCustomForm::ClientWidth()
{
    if (HandleAllocated()) {
        RECT rect;
        GetClientRect(Handle(), &rect);
        return rect.right;
    }
    return FLayoutClientWidth >= 0 ? FLayoutClientWidth : FWidth;
}

int TCustomForm::ClientHeight()
{
    if (HandleAllocated()) {
        RECT rect;
        GetClientRect(Handle(), &rect);
        return rect.bottom;
    }
    return FLayoutClientHeight >= 0 ? FLayoutClientHeight : FHeight;
}

void TCustomForm::SetCaption(std::string caption)
{
    FCaption = std::move(caption);
    if (HandleAllocated())
        SetWindowTextW(Handle(), Wide(FCaption).c_str());
}

void TCustomForm::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.Style &= ~(WS_CHILD | WS_VISIBLE);
    Params.WndParent = Application->Handle();
    Params.Caption = Wide(FCaption);
    Params.WinClassName = Wide(FClassName);
    switch (FBorderStyle) {
    case bsNone:
        Params.Style |= WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow:
        Params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    }
    if (FBorderStyle != bsNone && (FBorderIcons & (1u << biSystemMenu))) {
        Params.Style |= WS_SYSMENU;
        if (FBorderStyle == bsSingle || FBorderStyle == bsSizeable) {
            if (FBorderIcons & (1u << biMinimize))
                Params.Style |= WS_MINIMIZEBOX;
            if (FBorderIcons & (1u << biMaximize))
                Params.Style |= WS_MAXIMIZEBOX;
        }
    }
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin)
        Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (FFormStyle == fsStayOnTop)
        Params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::Show()
{
    HWND window = Handle();
    if (FPosition == poScreenCenter && !FShowing) {
        // The monitor whose scale the form was laid out for (Loaded), by the
        // size the layout asks for, which that monitor may cut.
        const POINT centre{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
        const RECT work = WorkAreaOf(MonitorFromPoint(centre, MONITOR_DEFAULTTOPRIMARY));
        const LONG left = work.left + (work.right - work.left - FLayoutSize.cx) / 2;
        const LONG top = work.top + (work.bottom - work.top - FLayoutSize.cy) / 2;
        PlaceOnWorkArea({left, top, left + FLayoutSize.cx, top + FLayoutSize.cy});
    }
    FVisible = true;
    if (!FShowing) {
        FShowing = true;
        DoShow();
    }
    ShowWindow(window, FWindowState == wsMaximized   ? SW_SHOWMAXIMIZED
                       : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                     : SW_SHOWNORMAL);
}

void TCustomForm::CallHandler(const TNotifyEvent& handler)
{
    if (handler)
        GuardEvent(this, [&] { handler(this); });
}

void TCustomForm::DoShow()
{
    CallHandler(OnShow);
}

void TCustomForm::AfterConstruction()
{
    CallHandler(OnCreate);
}

void TCustomForm::BeforeDestruction()
{
    CallHandler(OnDestroy);
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    // A query that failed has granted nothing: the form stays.
    if (OnCloseQuery && !GuardEvent(this, [&] { OnCloseQuery(this, canClose); }))
        return false;
    return canClose;
}

void TCustomForm::Close()
{
    if (!CloseQuery())
        return;
    if (Application->MainForm() == this) {
        Application->Terminate();
    } else if (HandleAllocated()) {
        ShowWindow(Handle(), SW_HIDE);
        FShowing = false;
        FVisible = false;
    }
}

TCustomForm* TCustomForm::OfWindow(HWND window)
{
    for (HWND h = window; h; h = GetParent(h))
        if (auto* form = dynamic_cast<TCustomForm*>(FromHandle(h)))
            return form;
    return nullptr;
}

bool TCustomForm::HandleDialogKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    WORD key = static_cast<WORD>(message.wParam);
    // With KeyPreview the form sees a key before the control that has the focus.
    if (FKeyPreview && message.hwnd != Handle() && OnKeyDown) {
        OnKeyDown(this, key, TShiftState::FromKeyboard());
        if (key == 0)
            return true;
    }
    if (message.message != WM_KEYDOWN)
        return false;
    const TShiftState shift = TShiftState::FromKeyboard();
    switch (key) {
    case VK_TAB:
        if (shift.Contains(ssCtrl) || shift.Contains(ssAlt))
            return false;
        return SelectNext(!shift.Contains(ssShift));
    case VK_RETURN:
        // What Enter means is the focused control's to say.
        if (TWinControl* control = FromHandle(GetFocus()); control && IsChild(Handle(), control->Handle()))
            return control->DialogKey(key);
        return false;
    }
    return false;
}

namespace {
void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& stops)
{
    std::vector<TWinControl*> children;
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(parent.Controls(i)))
            children.push_back(child);
    // Equal tab orders keep the layout's order.
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* child : children) {
        if (child->CanTakeFocus())
            stops.push_back(child);
        CollectTabStops(*child, stops);
    }
}
} // namespace

std::vector<TWinControl*> TCustomForm::TabStops() const
{
    std::vector<TWinControl*> stops;
    CollectTabStops(*this, stops);
    return stops;
}

bool TCustomForm::SelectNext(bool forward)
{
    const std::vector<TWinControl*> stops = TabStops();
    if (stops.empty())
        return false;
    HWND focus = GetFocus();
    const auto current = std::find_if(stops.begin(), stops.end(), [focus](TWinControl* control) {
        return control->Handle() == focus || IsChild(control->Handle(), focus);
    });
    const size_t count = stops.size();
    size_t next;
    if (current == stops.end())
        next = forward ? 0 : count - 1;
    else
        next = (static_cast<size_t>(current - stops.begin()) + (forward ? 1 : count - 1)) % count;
    stops[next]->SetFocus();
    return true;
}

bool TCustomForm::RestoreFocus()
{
    TWinControl* target = nullptr;
    if (FFocusedControl && IsWindow(FFocusedControl) && IsChild(Handle(), FFocusedControl))
        if (TWinControl* control = FromHandle(FFocusedControl); control && control->CanTakeFocus())
            target = control;
    if (!target) {
        const std::vector<TWinControl*> stops = TabStops();
        if (stops.empty())
            return false;
        target = stops.front();
    }
    target->SetFocus();
    return true;
}

void TCustomForm::KeyDown(TMessage& message)
{
    if (!OnKeyDown)
        return;
    WORD key = static_cast<WORD>(message.WParam);
    OnKeyDown(this, key, TShiftState::FromKeyboard());
}

void TCustomForm::PaintBackground(HDC dc)
{
    RECT rect;
    GetClientRect(Handle(), &rect);
    TBrushHandle brush(CreateSolidBrush(ColorToRGB(FColor)));
    FillRect(dc, &rect, brush.Get());
}

void TCustomForm::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CLOSE:
        Close();
        return;
    case WM_QUERYENDSESSION:
        Message.Result = CloseQuery();
        return;
    case WM_ERASEBKGND:
        PaintBackground(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = 1;
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        KeyDown(Message);
        break;
    case WM_ACTIVATE:
        if (LOWORD(Message.WParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(Handle(), focus))
                FFocusedControl = focus;
        } else if (!HIWORD(Message.WParam) && RestoreFocus()) {
            return; // the default would give the focus to the form itself
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        // A form made active while still hidden had no control to focus then.
        const auto* position = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
        if (HWND focus = GetFocus();
            (position->flags & SWP_SHOWWINDOW) && GetActiveWindow() == Handle() && (!focus || focus == Handle()))
            RestoreFocus();
        break;
    }
    case DpiChangedMessage:
        DpiChanged(Message);
        return;
    case WM_GETMINMAXINFO:
        // The system's limits on a window's size follow its own metrics,
        // which a scale setting that is none throws out (Wine takes LogPixels
        // as it stands): at 100000 the smallest window is enormous, and at
        // 0x80000000 the sums of its frame overflow and the largest is below
        // zero, which made the dialog a window of 0 x 0. A form with a
        // density takes the size it asks for (FWidth and FHeight hold it
        // while the system asks), and at least keeps the one it has.
        TWinControl::WndProc(Message);
        if (auto* limits =
                static_cast<MINMAXINFO*>(const_cast<void*>(ReadableMessageData(Message.LParam, sizeof(MINMAXINFO))));
            limits && FPixelsPerInch) {
            limits->ptMinTrackSize.x = std::clamp<LONG>(limits->ptMinTrackSize.x, 0, std::max(FWidth, 0));
            limits->ptMinTrackSize.y = std::clamp<LONG>(limits->ptMinTrackSize.y, 0, std::max(FHeight, 0));
            limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, FWidth);
            limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, FHeight);
        }
        return;
    case WM_DESTROY:
        // Our own destruction detaches the window first, so this is Windows
        // destroying it (a preview's host went away): the main form is gone,
        // and with it the application.
        if (Application->MainForm() == this)
            Application->Terminate();
        break;
    }
    TWinControl::WndProc(Message);
}
