#include "Timer.h"

#include "Application.h"
#include "LayoutContext.h"
#include "WindowClass.h"

namespace {
const wchar_t timerWindowClass[] = L"TTimerWindow";
}

TTimer::TTimer(TComponent* Owner) : TComponent(Owner)
{
    RegisterOwnWindowClass(timerWindowClass, &TTimer::WindowProcedure);
    FWindow.Reset(CreateWindowExW(0, timerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, HInstance, nullptr));
    if (!FWindow)
        throw Exception("タイマーを作成できません");
    SetWindowLongPtrW(FWindow.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TTimer::~TTimer()
{
    if (FWindow) {
        KillTimer(FWindow.Get(), 1);
        SetWindowLongPtrW(FWindow.Get(), GWLP_USERDATA, 0);
    }
}

void TTimer::SetInterval(unsigned interval)
{
    FInterval = interval;
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    Restart();
}

void TTimer::Loaded()
{
    FLoading = false;
    Restart();
}

void TTimer::Restart()
{
    if (FLoading)
        return;
    KillTimer(FWindow.Get(), 1);
    if (FEnabled && FInterval > 0)
        SetTimer(FWindow.Get(), 1, FInterval, nullptr);
}

LRESULT CALLBACK TTimer::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        auto* timer = reinterpret_cast<TTimer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (timer && timer->FEnabled && timer->OnTimer) {
            // The tick is an event like any other: an error in it is shown, and the timer goes on.
            try {
                timer->OnTimer(timer);
            } catch (...) {
                Application->HandleException(timer);
            }
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool TTimer::ReadProperty(const TLayoutProperty& property, const TLayoutContext& context)
{
    if (property.Name == "Interval") {
        const int interval = context.Integer(property);
        if (interval < 0)
            context.Fail(property, "must not be negative");
        FInterval = static_cast<unsigned>(interval);
    } else if (property.Name == "Enabled") {
        FEnabled = context.Boolean(property);
    } else if (property.Name == "OnTimer") {
        OnTimer = context.Method<TNotifyEvent>(property);
    } else {
        return TComponent::ReadProperty(property, context);
    }
    return true;
}
