#pragma once
// Windowless controls (pictures, labels): their parent window paints them and
// routes the mouse to them, in the control's own coordinates.
#include <windows.h>

#include <span>

#include "Control.h"
#include "Events.h"
#include "classlib/portable/Pixels.h"

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* Owner) : TControl(Owner) {}

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    // Marks the control's area of the parent for repainting.
    void Invalidate();
    // Paints the control at once, straight into its parent's window, when it
    // is opaque and nothing lies over it; otherwise marks it as Invalidate does.
    void Repaint();
    // The same for parts of the control (its own coordinates) that changed,
    // as the repaint policy (RepaintPolicy.h) groups them.
    void RepaintParts(std::span<const TPixelRect> parts);

    // Paints into the parent's DC, whose origin is moved to the control's
    // top-left corner and whose clipping is the control's rectangle.
    virtual void Paint(HDC dc) = 0;
    // Paints one part of the control, in the same DC; the default paints the
    // whole control clipped to the part.
    virtual void PaintPart(HDC dc, const RECT& part);
    // True while Paint covers every pixel of the control's rectangle, draws
    // nothing outside it and leaves the DC's state as it found it, so that
    // the control can be painted on its own, outside the parent's paint.
    virtual bool Opaque() const { return false; }

    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void DblClick();

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;
    void PaintInParent(HDC dc, const RECT& invalid) override;
    bool MouseInParent(const TMessage& message) override;

private:
    // A visible windowless sibling placed after this one overlaps it.
    bool CoveredByLaterControl() const;
};
