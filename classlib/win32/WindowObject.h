#pragma once
// The object behind each window that the library makes: controls and forms,
// and the message-only windows of the timer and the application alike. One
// window procedure serves them all: it binds the object at WM_NCCREATE (a
// system control: when it is subclassed, right after its creation) and hands
// every message to the object's WndProc inside the one event guard.
#include <windows.h>

#include <string>

class TObject;

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result = 0;
};

// Everything CreateWindowEx is given, filled before the window exists.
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
    HICON Icon = nullptr; // of a class of ours
    // WinClassName names a class of the system's (BUTTON ...), not one of ours.
    bool SystemClass = false;
};

class TWindowObject {
public:
    TWindowObject() = default;
    TWindowObject(const TWindowObject&) = delete;
    TWindowObject& operator=(const TWindowObject&) = delete;
    virtual ~TWindowObject(); // destroys the window, if it still exists

    // The object behind a window of this process that the library made, or null.
    static TWindowObject* FromHandle(HWND window);

    bool WindowExists() const { return FWindow != nullptr; }

protected:
    HWND WindowHandle() const { return FWindow; }
    // The window is a system control's, subclassed.
    bool Subclassed() const { return FSubclassed; }
    // Creates the window and binds it to this object; throws Exception naming
    // what when it cannot be created.
    void CreateBoundWindow(const TCreateParams& Params, const std::string& what);
    // Unbinds the window first, so that no message of its destruction reaches
    // an object that is being torn down, then destroys it.
    void DestroyBoundWindow();

    // Every message of the window comes here.
    virtual void WndProc(TMessage& Message) = 0;
    // Who an exception that leaves WndProc is reported for.
    virtual TObject* EventSender() = 0;
    // The window's default treatment of a message: the system class's own
    // procedure for a subclassed control, DefWindowProc for ours.
    void DefaultHandler(TMessage& Message);

private:
    static LRESULT CALLBACK OwnClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                              DWORD_PTR object);
    LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Bind(HWND window);
    void Unbind();

    HWND FWindow = nullptr;
    bool FSubclassed = false;
};
