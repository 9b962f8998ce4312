#pragma once
// TTimer: ticks at its interval, delivered by the application's message loop.
#include <windows.h>

#include "Component.h"
#include "Events.h"
#include "Handles.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* Owner);
    ~TTimer() override;

    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned interval);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

    bool ReadProperty(const TLayoutProperty& property, const TLayoutContext& context) override;
    void Loaded() override;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Restart();

    unsigned FInterval = 1000;
    bool FEnabled = true;
    bool FLoading = true;
    TWindowHandle FWindow; // a message-only window that receives WM_TIMER
};
