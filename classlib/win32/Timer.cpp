#include "Timer.h"

#include "LayoutContext.h"

namespace {
constexpr UINT_PTR TimerId = 1;
}

TTimer::TTimer(TComponent* Owner) : TComponent(Owner)
{
    TCreateParams params;
    params.WinClassName = L"TTimerWindow";
    params.WndParent = HWND_MESSAGE;
    CreateBoundWindow(params, "タイマー");
    Restart();
}

TTimer::~TTimer()
{
    if (WindowExists())
        KillTimer(WindowHandle(), TimerId);
}

void TTimer::SetInterval(unsigned interval)
{
    FInterval = interval;
    Restart();
}

void TTimer::Loaded()
{
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    Restart();
}

void TTimer::Restart()
{
    if (!WindowExists() || Loading())
        return;
    KillTimer(WindowHandle(), TimerId);
    if (FEnabled && FInterval > 0)
        SetTimer(WindowHandle(), TimerId, FInterval, nullptr);
}

void TTimer::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_TIMER && Message.WParam == TimerId) {
        if (FEnabled && OnTimer)
            OnTimer(this);
        return;
    }
    DefaultHandler(Message);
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
