#pragma once
// Forms: top-level windows built from a layout resource, with their events.
#include <string>
#include <string_view>
#include <vector>

#include "Control.h"
#include "Events.h"
#include "Graphics.h"
#include "PublishedMethods.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poDefault, poScreenCenter };

class TCustomForm : public TWinControl {
public:
    ~TCustomForm() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string caption);
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    unsigned BorderIcons() const { return FBorderIcons; }
    TFormStyle FormStyle() const { return FFormStyle; }
    TWindowState WindowState() const { return FWindowState; }
    // Takes effect at the next Show.
    void SetWindowState(TWindowState state) { FWindowState = state; }
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool preview) { FKeyPreview = preview; }
    TColor Color() const { return FColor; }
    TFont& Font() { return FFont; }
    TFont* TextFont() override { return &FFont; }
    int ClientWidth();
    int ClientHeight();
    // A size asked for here is the form's own, which a monitor too small for
    // it may cut (Show and a change of scale do).
    void SetBounds(int left, int top, int width, int height) override;
    // The scale that the layout's numbers are in now: the display's once the
    // form was scaled to it. 0 for a layout that gives no density: its
    // numbers are the display's pixels, whatever the scale.
    int PixelsPerInch() const { return FPixelsPerInch; }
    // The name of the form's class as its layout gives it; also the window class.
    const std::string& ClassName() const { return FClassName; }

    void Show();
    // Runs the close query; a granted close of the main form ends the application.
    void Close();
    bool CloseQuery();

    // The form whose window is window or one of its ancestors, or null.
    static TCustomForm* OfWindow(HWND window);
    // Keyboard navigation between the form's controls, before the key is
    // dispatched; true when the message was used. Tab and Shift+Tab move the
    // focus in tab order; Enter goes to the focused control (a button presses
    // itself). No button is a default or cancel button, so Escape does nothing here.
    virtual bool HandleDialogKey(const MSG& message);

    // Called once construction is complete (the library's form creation does it): runs OnCreate.
    void AfterConstruction();
    void BeforeDestruction() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;
    TCloseQueryEvent OnCloseQuery;
    TKeyEvent OnKeyDown;

    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;
    void Loaded() override;

protected:
    // Builds the form from the layout resource layoutName, binding the
    // layout's event names to methods.
    TCustomForm(TComponent* Owner, std::string_view layoutName, const TPublishedMethods& methods);

    // The component the layout created under this name, as T; throws when
    // it is missing or of another class.
    template <class T> T* Child(std::string_view name) const
    {
        T* component = dynamic_cast<T*>(FindComponent(name));
        if (!component)
            ThrowMissingChild(name);
        return component;
    }

    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;

private:
    // Lays the form out for another scale: the font, the client size and
    // every control; the window's own size is the caller's.
    void ScaleTo(int pixelsPerInch);
    // The window's size around the layout's client size, at a scale (0: the system's).
    void SizeToClient(int pixelsPerInch);
    void DpiChanged(TMessage& message);
    // Puts the window at place, or as near as the work area of the monitor
    // that place is on lets it: cut to that area and wholly inside it.
    void PlaceOnWorkArea(RECT place);
    [[noreturn]] void ThrowMissingChild(std::string_view name) const;
    // Runs one of the form's notify events behind the event guard.
    void CallHandler(const TNotifyEvent& handler);
    void DoShow();
    void KeyDown(TMessage& message);
    void PaintBackground(HDC dc);
    // The visible, enabled tab stops in the order focus moves through them.
    std::vector<TWinControl*> TabStops() const;
    bool SelectNext(bool forward);
    // Focus back to the control that had it when the form was last active,
    // or else to the first tab stop; false when there is none.
    bool RestoreFocus();

    std::string FClassName;
    std::string FCaption;
    TFormBorderStyle FBorderStyle = bsSizeable;
    unsigned FBorderIcons = (1u << biSystemMenu) | (1u << biMinimize) | (1u << biMaximize);
    TFormStyle FFormStyle = fsNormal;
    TWindowState FWindowState = wsNormal;
    TPosition FPosition = poDesigned;
    bool FKeyPreview = false;
    TColor FColor = clBtnFace;
    TFont FFont;
    int FLayoutClientWidth = -1;
    int FLayoutClientHeight = -1;
    // The layout's client size at its own density, which every scale's is
    // taken from, so that no round of scales drifts from it.
    int FDesignedClientWidth = -1;
    int FDesignedClientHeight = -1;
    int FDesignedPixelsPerInch = 0;
    int FPixelsPerInch = 0;
    // The window's size that the layout gives at the form's scale, or that
    // code asked for; the window itself may be smaller, cut to its monitor.
    SIZE FLayoutSize{};
    bool FShowing = false;
    HWND FFocusedControl = nullptr; // the focus while the form was last active
};

class TForm : public TCustomForm {
protected:
    using TCustomForm::TCustomForm;
};
