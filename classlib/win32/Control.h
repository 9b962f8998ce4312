#pragma once
// Controls: TControl has a place and a size inside its parent; TWinControl
// also has a window of its own, created the first time its Handle is asked for.
#include <windows.h>

#include <string>
#include <vector>

#include "Component.h"

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result = 0;
};

// Everything CreateWindowEx is given, filled by CreateParams before the window exists.
struct TCreateParams {
    std::wstring Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    std::wstring WinClassName;
    UINT WindowClassStyle = 0;
};

class TWinControl;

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
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible) { FVisible = visible; }

    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;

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

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* Owner);
    ~TWinControl() override;

    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }

    void SetBounds(int left, int top, int width, int height) override;
    // Paints the invalid parts of the window now.
    void Update();
    void Invalidate();

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(index); }

    // The object behind one of our windows, or null.
    static TWinControl* FromHandle(HWND window);

protected:
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    void DestroyHandle();
    // Every message of the window comes here; the default passes it on to
    // the window class's own procedure.
    virtual void WndProc(TMessage& Message);
    void DefaultHandler(TMessage& Message);

private:
    friend class TControl;
    static LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RegisterWindowClass(const TCreateParams& params);

    HWND FHandle = nullptr;
    std::vector<TControl*> FControls;
};
