#include "GraphicControl.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "Handles.h"
#include "LayoutContext.h"
#include "RepaintPolicy.h"

void TGraphicControl::SetBounds(int left, int top, int width, int height)
{
    Invalidate();
    TControl::SetBounds(left, top, width, height);
    Invalidate();
}

void TGraphicControl::SetVisible(bool visible)
{
    if (visible != Visible()) {
        TControl::SetVisible(visible);
        Invalidate();
    }
}

void TGraphicControl::Invalidate()
{
    if (Parent() && Parent()->HandleAllocated()) {
        const RECT rect = BoundsRect();
        InvalidateRect(Parent()->Handle(), &rect, FALSE);
    }
}

void TGraphicControl::Repaint()
{
    const TPixelRect whole{0, 0, Width(), Height()};
    RepaintParts(std::span(&whole, 1));
}

void TGraphicControl::RepaintParts(std::span<const TPixelRect> parts)
{
    if (!Visible() || !Parent() || !Parent()->HandleAllocated())
        return;
    HWND parent = Parent()->Handle();
    const auto invalidate = [&] {
        for (const TPixelRect& part : parts) {
            RECT rect{part.Left, part.Top, part.Right, part.Bottom};
            OffsetRect(&rect, Left(), Top());
            InvalidateRect(parent, &rect, FALSE);
        }
    };
    if (!Opaque() || CoveredByLaterControl()) {
        invalidate();
        return;
    }
    // Cheaper than a round of WM_PAINT: no update region to build, send and
    // validate. Child windows keep their pixels.
    TWindowDC dc(parent, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
    if (!dc.Get()) {
        invalidate();
        return;
    }
    const bool moved = Left() != 0 || Top() != 0;
    POINT origin{};
    if (moved)
        SetViewportOrgEx(dc.Get(), Left(), Top(), &origin);
    const std::vector<std::vector<RECT>> groups = RepaintGroups(parts, Width(), Height());
    for (const std::vector<RECT>& group : groups) {
        if (group.empty())
            continue;
        for (const RECT& rect : group)
            PaintPart(dc.Get(), rect);
        if (groups.size() > 1)
            HandOverToTheScreen();
    }
    if (moved)
        SetViewportOrgEx(dc.Get(), origin.x, origin.y, nullptr);
}

void TGraphicControl::PaintPart(HDC dc, const RECT& part)
{
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, part.left, part.top, part.right, part.bottom);
    Paint(dc);
    RestoreDC(dc, saved);
}

bool TGraphicControl::CoveredByLaterControl() const
{
    const RECT bounds = BoundsRect();
    bool later = false;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* control = dynamic_cast<const TGraphicControl*>(Parent()->Controls(i));
        if (control == this) {
            later = true;
            continue;
        }
        if (!later || !control || !control->Visible())
            continue;
        const RECT other = control->BoundsRect();
        RECT overlap;
        if (IntersectRect(&overlap, &bounds, &other))
            return true;
    }
    return false;
}

void TGraphicControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TGraphicControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
    if (Button == mbLeft && OnClick && X >= 0 && Y >= 0 && X < Width() && Y < Height())
        OnClick(this);
}

void TGraphicControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TGraphicControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

bool TGraphicControl::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "OnMouseDown")
        OnMouseDown = context.Method<TMouseEvent>(property);
    else if (property.Name == "OnMouseUp")
        OnMouseUp = context.Method<TMouseEvent>(property);
    else if (property.Name == "OnMouseMove")
        OnMouseMove = context.Method<TMouseMoveEvent>(property);
    else if (property.Name == "OnClick")
        OnClick = context.Method<TNotifyEvent>(property);
    else if (property.Name == "OnDblClick")
        OnDblClick = context.Method<TNotifyEvent>(property);
    else
        return TControl::ReadProperty(property, context);
    return true;
}

void TGraphicControl::PaintInParent(HDC dc, const RECT& invalid)
{
    if (!Visible())
        return;
    const RECT bounds = BoundsRect();
    RECT visible;
    if (!IntersectRect(&visible, &bounds, &invalid))
        return;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    SetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
    Paint(dc);
    RestoreDC(dc, saved);
}

bool TGraphicControl::MouseInParent(const TMessage& message)
{
    const int x = GET_X_LPARAM(message.LParam);
    const int y = GET_Y_LPARAM(message.LParam);
    const RECT bounds = BoundsRect();
    if (!Visible() || !PtInRect(&bounds, POINT{x, y}))
        return false;
    const int localX = x - Left();
    const int localY = y - Top();
    TShiftState shift = TShiftState::FromMouseKeys(message.WParam);
    switch (message.Msg) {
    case WM_MOUSEMOVE:
        MouseMove(shift, localX, localY);
        break;
    case WM_LBUTTONDOWN:
        MouseDown(mbLeft, shift, localX, localY);
        break;
    case WM_RBUTTONDOWN:
        MouseDown(mbRight, shift, localX, localY);
        break;
    case WM_MBUTTONDOWN:
        MouseDown(mbMiddle, shift, localX, localY);
        break;
    case WM_LBUTTONUP:
        MouseUp(mbLeft, shift, localX, localY);
        break;
    case WM_RBUTTONUP:
        MouseUp(mbRight, shift, localX, localY);
        break;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, shift, localX, localY);
        break;
    case WM_LBUTTONDBLCLK:
        DblClick();
        MouseDown(mbLeft, shift << ssDouble, localX, localY);
        break;
    case WM_RBUTTONDBLCLK:
        MouseDown(mbRight, shift << ssDouble, localX, localY);
        break;
    case WM_MBUTTONDBLCLK:
        MouseDown(mbMiddle, shift << ssDouble, localX, localY);
        break;
    default:
        return false;
    }
    return true;
}
