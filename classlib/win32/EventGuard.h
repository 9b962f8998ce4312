#pragma once
// The one door through which the class library fires events. Every window
// message, key handled before dispatch, message filter, timer tick and form
// event runs inside GuardEvent: an exception that leaves a handler is shown in
// the application's standard error box, and the program goes on. No C++
// exception ever unwinds through Windows or out of the message loop.
class TObject;

// Shows the exception being handled in the standard error box; never throws.
// Called inside a catch block. (Defined beside the application.)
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
