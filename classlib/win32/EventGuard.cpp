#include "EventGuard.h"

#include "Application.h"

void ReportEventException(TObject* Sender) noexcept
{
    try {
        if (Application)
            Application->HandleException(Sender);
    } catch (...) {
        // Even the error box failed (no memory for its text): there is nobody
        // left to tell, and the loop must go on.
    }
}
