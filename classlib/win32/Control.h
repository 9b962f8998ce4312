#pragma once
// Controls: TControl has a place and a size inside its parent; TWinControl
// also has a window of its own, created the first time its Handle is asked for.
#include <windows.h>

#include <string>
#include <vector>

#include "Component.h"
#include "WindowObject.h"

class TWinControl;
class TFont;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* Owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Where the control lies in its parent's client area.
    RECT BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    // Scales the place and the size by M / D, such as a layout's 96 pixels
    // per inch to the display's: each edge is rounded, so that edges that
    // met still meet.
    virtual void ChangeScale(int M, int D);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible) { FVisible = visible; }

    // The font of the control's text: its parent's, up to the form, whose font
    // all its controls use. Null outside a form.
    virtual TFont* TextFont();

    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;

    // What the parent window does for a control without a window of its own
    // (TGraphicControl); a windowed control paints and hears for itself.
    // Paints the control into the parent's WM_PAINT, whose DC and invalid
    // rectangle are in the parent's client coordinates.
    virtual void PaintInParent(HDC, const RECT&) {}
    // Takes a mouse message of the parent (client coordinates) that lies on
    // the control; false when it does not.
    virtual bool MouseInParent(const TMessage&) { return false; }

protected:
    // Keeps the stored bounds in step with a window that Windows moved.
    void UpdateBoundsFromWindow(int left, int top, int width, int height);

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;

private:
    friend class TWinControl;
    TWinControl* FParent = nullptr;
};

class TWinControl : public TControl, public TWindowObject {
public:
    explicit TWinControl(TComponent* Owner);
    ~TWinControl() override;

    HWND Handle();
    bool HandleAllocated() const { return WindowExists(); }
    void HandleNeeded() { Handle(); }

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    // The control itself and everything on it.
    void ChangeScale(int M, int D) override;

    // Keyboard focus moves between a form's controls that are tab stops, in
    // ascending tab order.
    int TabOrder() const { return FTabOrder; }
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop) { FTabStop = tabStop; }
    // A tab stop whose window exists, is visible and is enabled.
    bool CanTakeFocus() const;
    void SetFocus();
    bool Focused() const;

    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;

    // Paints the invalid parts of the window now.
    void Update();
    void Invalidate();

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(index); }

    // The control behind one of our windows, or null.
    static TWinControl* FromHandle(HWND window);

    // A key that the form hands to the focused control before the key is
    // dispatched (Enter): true when the control used it. None by default.
    virtual bool DialogKey(WORD Key);

protected:
    virtual void CreateParams(TCreateParams& Params);
    // For a control that is a window of the system's class className: the
    // window is made by that class and then subclassed, so that its messages
    // come to WndProc and DefaultHandler hands them to the class's procedure.
    void CreateSubClass(TCreateParams& Params, const wchar_t* className);
    virtual void CreateWnd();
    void ScaleControls(int M, int D);
    // Hands the text font to this window and those on it that are of a
    // system class (ours draw with it themselves), once it changed.
    void ApplyFont(bool redraw);
    void DestroyHandle() { DestroyBoundWindow(); }
    // Every message of the window comes here; the default passes it on to
    // the window class's own procedure.
    void WndProc(TMessage& Message) override;
    TObject* EventSender() override { return this; }
    // A notification about this control that its parent received (WM_COMMAND,
    // WM_NOTIFY, WM_HSCROLL, WM_VSCROLL), handed back to the control, so that a
    // button's click lands in the button; true when handled, with Result set.
    virtual bool ReflectedMessage(TMessage& Message);

private:
    friend class TControl;
    void SendFont(bool redraw);

    std::vector<TControl*> FControls;
    int FTabOrder = 0;
    bool FTabStop = false;
};
