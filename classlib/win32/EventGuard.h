#pragma once
// The one door through which the class library fires events. Every window
// message, key handled before dispatch, message filter, timer tick and form
// event runs inside GuardEvent: an exception that leaves a handler is shown in
// the application's standard error box, and the program goes on. No C++
// exception ever unwinds through Windows or out of the message loop.
class TObject;

// What shows the exception being handled (inside a catch block) in the
// standard error box; it never throws. The application installs it when it is
// made, so that the guard names nothing above it.
using TEventExceptionReporter = void (*)(TObject* Sender) noexcept;
void SetEventExceptionReporter(TEventExceptionReporter reporter) noexcept;
// Hands the exception being handled to the reporter; with none installed it is dropped.
void ReportEventException(TObject* Sender) noexcept;

// Runs event(); false when it raised (the box has been shown then).
template <class TEvent> bool GuardEvent(TObject* Sender, TEvent&& event) noexcept
{
    try {
        event();
        return true;
    } catch (...) {
        ReportEventException(Sender);
        return false;
    }
}
