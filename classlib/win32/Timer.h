#pragma once
// TTimer: ticks at its interval, delivered by the application's message loop
// to a message-only window of its own.
#include <windows.h>

#include "Component.h"
#include "Events.h"
#include "WindowObject.h"

class TTimer : public TComponent, public TWindowObject {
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

protected:
    void WndProc(TMessage& Message) override;
    TObject* EventSender() override { return this; }

private:
    // Starts, restarts or stops the system's timer to match Enabled and
    // Interval; a timer being read from a layout starts once it is loaded.
    void Restart();

    unsigned FInterval = 1000;
    bool FEnabled = true;
};
