#include "GraphicControl.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "Handles.h"
#include "LayoutContext.h"

namespace {
// Parts painted at once reach the screen a group at a time: the parts in one
// cell of a grid over the control, and each group is handed to the screen
// before the next. Wine copies a window's new pixels to the X server at its
// next look at the queue, as the one rectangle that bounds everything drawn
// since: parts scattered over a large screen would make that most of the
// screen each time. A cell is about a quarter of a 3840 x 2160 screen each
// way; one of 1920 x 1080 or less is a single cell and needs no extra look.
// On Windows, where only what was drawn is composed, a look at the queue
// costs next to nothing.
constexpr int CellWidth = 960;
constexpr int CellHeight = 540;
// Within a group, parts are painted together as the rectangle that bounds
// them while that adds fewer pixels than this: a blit costs under Wine about
// as much as copying that many pixels more.
constexpr LONG PixelsWorthABlit = 32 * 1024;

LONG Area(const RECT& r)
{
    return (r.right - r.left) * (r.bottom - r.top);
}

// Joins rectangles that are cheaper to paint as one.
void JoinNeighbours(std::vector<RECT>& rects)
{
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t a = 0; a < rects.size() && !joined; ++a)
            for (size_t b = a + 1; b < rects.size() && !joined; ++b) {
                RECT both;
                UnionRect(&both, &rects[a], &rects[b]);
                if (Area(both) - Area(rects[a]) - Area(rects[b]) >= PixelsWorthABlit)
                    continue;
                rects[a] = both;
                rects.erase(rects.begin() + std::ptrdiff_t(b));
                joined = true;
            }
    }
}

int Cells(int length, int cell)
{
    return std::max(1, (length + cell / 2) / cell);
}

void HandOverToTheScreen()
{
    GetQueueStatus(QS_ALLINPUT);
}
} // namespace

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
    const RECT whole{0, 0, Width(), Height()};
    RepaintParts(std::span(&whole, 1));
}

void TGraphicControl::RepaintParts(std::span<const RECT> parts)
{
    if (!Visible() || !Parent() || !Parent()->HandleAllocated())
        return;
    HWND parent = Parent()->Handle();
    const auto invalidate = [&] {
        for (RECT part : parts) {
            OffsetRect(&part, Left(), Top());
            InvalidateRect(parent, &part, FALSE);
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
    const int columns = Cells(Width(), CellWidth), rows = Cells(Height(), CellHeight);
    std::vector<std::vector<RECT>> groups(size_t(columns) * size_t(rows));
    for (const RECT& part : parts) {
        if (IsRectEmpty(&part))
            continue;
        const int column = std::clamp<int>(part.left * columns / std::max(Width(), 1), 0, columns - 1);
        const int row = std::clamp<int>(part.top * rows / std::max(Height(), 1), 0, rows - 1);
        groups[size_t(row) * size_t(columns) + size_t(column)].push_back(part);
    }
    const bool several = groups.size() > 1;
    for (std::vector<RECT>& group : groups) {
        if (group.empty())
            continue;
        JoinNeighbours(group);
        for (const RECT& rect : group)
            PaintPart(dc.Get(), rect);
        if (several)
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

void PaintGraphicControls(TWinControl& parent, HDC dc, const RECT& invalid)
{
    for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* control = dynamic_cast<TGraphicControl*>(parent.Controls(i));
        if (!control || !control->Visible())
            continue;
        const RECT bounds = control->BoundsRect();
        RECT visible;
        if (!IntersectRect(&visible, &bounds, &invalid))
            continue;
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        SetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
        control->Paint(dc);
        RestoreDC(dc, saved);
    }
}

bool RouteMouseToGraphicControl(TWinControl& parent, const TMessage& message)
{
    const int x = GET_X_LPARAM(message.LParam);
    const int y = GET_Y_LPARAM(message.LParam);
    // The last one placed lies on top.
    for (int i = parent.ControlCount() - 1; i >= 0; --i) {
        auto* control = dynamic_cast<TGraphicControl*>(parent.Controls(i));
        if (!control || !control->Visible())
            continue;
        const RECT bounds = control->BoundsRect();
        if (!PtInRect(&bounds, POINT{x, y}))
            continue;
        const int localX = x - control->Left();
        const int localY = y - control->Top();
        TShiftState shift = TShiftState::FromMouseKeys(message.WParam);
        switch (message.Msg) {
        case WM_MOUSEMOVE:
            control->MouseMove(shift, localX, localY);
            break;
        case WM_LBUTTONDOWN:
            control->MouseDown(mbLeft, shift, localX, localY);
            break;
        case WM_RBUTTONDOWN:
            control->MouseDown(mbRight, shift, localX, localY);
            break;
        case WM_MBUTTONDOWN:
            control->MouseDown(mbMiddle, shift, localX, localY);
            break;
        case WM_LBUTTONUP:
            control->MouseUp(mbLeft, shift, localX, localY);
            break;
        case WM_RBUTTONUP:
            control->MouseUp(mbRight, shift, localX, localY);
            break;
        case WM_MBUTTONUP:
            control->MouseUp(mbMiddle, shift, localX, localY);
            break;
        case WM_LBUTTONDBLCLK:
            control->DblClick();
            control->MouseDown(mbLeft, shift << ssDouble, localX, localY);
            break;
        case WM_RBUTTONDBLCLK:
            control->MouseDown(mbRight, shift << ssDouble, localX, localY);
            break;
        case WM_MBUTTONDBLCLK:
            control->MouseDown(mbMiddle, shift << ssDouble, localX, localY);
            break;
        default:
            return false;
        }
        return true;
    }
    return false;
}
