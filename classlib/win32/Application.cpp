#include "Application.h"

#include <vector>

#include "DisplayScale.h"
#include "EventGuard.h"
#include "Form.h"
#include "Wide.h"
#include "classlib/portable/Exception.h"
#include "classlib/portable/MessageText.h"

TApplication* Application = nullptr;

namespace {

// The event guard's report (EventGuard.h): the application's error box.
void ShowEventException(TObject* Sender) noexcept
{
    try {
        if (Application)
            Application->HandleException(Sender);
    } catch (...) {
        // Even the error box failed (no memory for its text): there is nobody
        // left to tell, and the loop must go on.
    }
}

// The application object lives from before WinMain until after it returns;
// freeing it at exit destroys the forms it owns.
struct TApplicationLifetime {
    TApplicationLifetime() { Application = new TApplication(); }
    ~TApplicationLifetime()
    {
        delete Application;
        Application = nullptr;
    }
} applicationLifetime;

// The program file's name without its folder, cut at its first ".", every
// letter after the first in lower case: "ポルテナ.scr" gives "ポルテナ".
std::string DefaultTitle()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.find(L'.'));
    if (name.size() > 1)
        CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
    return Narrow(name);
}

// While a message box is up, the program's other windows are disabled, and
// stay-on-top windows step back so that the box is not hidden behind them.
class TTaskWindowsDisabled {
public:
    TTaskWindowsDisabled()
    {
        EnumThreadWindows(GetCurrentThreadId(), &TTaskWindowsDisabled::Visit, reinterpret_cast<LPARAM>(this));
        for (HWND window : FDisabled)
            EnableWindow(window, FALSE);
        for (HWND window : FTopMost)
            SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ~TTaskWindowsDisabled()
    {
        for (HWND window : FTopMost)
            if (IsWindow(window))
                SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        for (HWND window : FDisabled)
            if (IsWindow(window))
                EnableWindow(window, TRUE);
    }
    TTaskWindowsDisabled(const TTaskWindowsDisabled&) = delete;
    TTaskWindowsDisabled& operator=(const TTaskWindowsDisabled&) = delete;

private:
    static BOOL CALLBACK Visit(HWND window, LPARAM self)
    {
        auto* state = reinterpret_cast<TTaskWindowsDisabled*>(self);
        if (IsWindowVisible(window) && IsWindowEnabled(window))
            state->FDisabled.push_back(window);
        if (IsWindowVisible(window) && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST))
            state->FTopMost.push_back(window);
        return TRUE;
    }
    std::vector<HWND> FDisabled;
    std::vector<HWND> FTopMost;
};

} // namespace

TApplication::TApplication() : TComponent(nullptr), FTitle(DefaultTitle())
{
    SetEventExceptionReporter(ShowEventException);
}

TApplication::~TApplication()
{
    // The forms go first, while the window that owns theirs still exists.
    DestroyComponents();
    FMainForm = nullptr;
}

void TApplication::Initialize()
{
    // The common controls come with the first control of theirs (CommonControls.h).
}

void TApplication::SetTitle(std::string title)
{
    FTitle = std::move(title);
    if (WindowExists())
        SetWindowTextW(WindowHandle(), Wide(FTitle).c_str());
}

HWND TApplication::Handle()
{
    if (!WindowExists()) {
        // Zero-sized and never shown by us: it carries the title and owns the forms.
        TCreateParams params;
        params.WinClassName = L"TApplication";
        params.Caption = Wide(FTitle);
        params.Style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
        params.X = GetSystemMetrics(SM_CXSCREEN) / 2;
        params.Y = GetSystemMetrics(SM_CYSCREEN) / 2;
        CreateBoundWindow(params, "アプリケーション");
    }
    return WindowHandle();
}

void TApplication::WndProc(TMessage& Message)
{
    // Closing the taskbar button closes the main form, with its close query.
    if (Message.Msg == WM_CLOSE && FMainForm) {
        FMainForm->Close();
        return;
    }
    DefaultHandler(Message);
}

void TApplication::FormCreated(TCustomForm* form)
{
    form->AfterConstruction();
    if (!FMainForm) {
        form->HandleNeeded();
        FMainForm = form;
    }
}

void TApplication::FormFreed(TCustomForm* form)
{
    if (FMainForm == form)
        FMainForm = nullptr;
}

void TApplication::Run()
{
    if (!FMainForm)
        return;
    FMainForm->Show();
    while (!FTerminated) {
        MSG message;
        const BOOL result = GetMessageW(&message, nullptr, 0, 0);
        if (result == 0 || result == -1) {
            FTerminated = true;
            break;
        }
        ProcessMessage(message);
    }
}

void TApplication::ProcessMessages()
{
    MSG message;
    while (!FTerminated && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            FTerminated = true;
            break;
        }
        ProcessMessage(message);
    }
}

void TApplication::ProcessMessage(MSG& message)
{
    // Windows sends a change of scale and never posts it: a posted one is
    // another program's, and its lParam points nowhere of ours.
    if (message.message == DpiChangedMessage)
        message.lParam = 0;
    bool handled = false;
    if (OnMessage)
        GuardEvent(this, [&] { OnMessage(message, handled); });
    if (handled)
        return;
    if (TCustomForm* form = TCustomForm::OfWindow(message.hwnd)) {
        // A dialog key whose handler raised has been used all the same.
        bool used = true;
        GuardEvent(form, [&] { used = form->HandleDialogKey(message); });
        if (used)
            return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void TApplication::Terminate()
{
    PostQuitMessage(0);
}

void TApplication::ShowException(const std::exception& E)
{
    const auto* exception = dynamic_cast<const Exception*>(&E);
    const std::string message = exception ? exception->Message() : std::string(E.what());
    MessageBox(ErrorBoxText(message), FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject*)
{
    try {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("予期しないエラーが発生しました"));
    }
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags)
{
    const std::wstring text = Wide(Text);
    const std::wstring caption = Wide(Caption);
    HWND owner = Handle();
    HWND active = GetActiveWindow();
    int result;
    {
        TTaskWindowsDisabled disabled;
        result = ::MessageBoxW(owner, text.c_str(), caption.c_str(), Flags);
    }
    if (active && IsWindow(active))
        SetActiveWindow(active);
    return result;
}
